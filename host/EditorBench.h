#pragma once

// The editor benchmark of the host program: how long an editor takes to show
// its first frame, what it costs per second while open and what its opening
// and closing leave on the heap. Figures only; the bench script compares them
// with the targets.

namespace vqx::host
{
// argv[0] is "editor-bench"; the rest as editorBenchUsage() prints it.
// Returns the process's exit code.
int runEditorBench (int argc, char** argv);
const char* editorBenchUsage();
} // namespace vqx::host
