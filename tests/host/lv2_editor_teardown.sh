#!/usr/bin/env bash
# An LV2 host may free the plug-in right after closing its editor, before the
# plug-in's own message thread has run anything the editor's deletion posted.
# Under load that happens by chance; here a debugger makes it certain: the
# plug-in's message thread, restarted when the editor closes, is told to end
# before its first message. The library then shuts down with whatever is still
# queued, and an update left pending asserts (the test's fail pattern).
# Usage: lv2_editor_teardown.sh <with-display> <host_tests> <gtest filter>
set -eu
with_display="$1"; host_tests="$2"; filter="$3"
command -v gdb > /dev/null || { echo "gdb is not installed: skipped"; exit 77; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat > "$work/commands" <<'GDB'
set pagination off
set confirm off
set breakpoint pending on
handle SIGPIPE nostop noprint
break juce::HostDrivenEventLoop::~HostDrivenEventLoop
commands
  silent
  enable 2
  continue
end
break juce::MessageThread::run
disable 2
commands
  silent
  disable 2
  printf "plug-in message thread ended before its first message\n"
  set var this->shouldExit._M_base._M_i = 1
  continue
end
run
GDB

# A failed assertion stops the program in the debugger, which ends the run.
"$with_display" gdb -batch -x "$work/commands" --args "$host_tests" --gtest_filter="$filter" 2>&1 | tee "$work/log"
# Containers may forbid tracing: the program then never starts.
grep -q "^\[==========\] Running" "$work/log" || { echo "gdb cannot run programs here: skipped"; exit 77; }
grep -q "plug-in message thread ended before its first message" "$work/log" || { echo "the plug-in's message thread was never held"; exit 1; }
grep -q "^\[  PASSED  \]" "$work/log" || { echo "the tests did not pass"; exit 1; }
