# Filled by the artwork resources.
