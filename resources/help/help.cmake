# Filled by the help resources.
