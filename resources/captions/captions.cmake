# The Russian control captions: fourteen UTF-8 lines, no line break at the end.
list(APPEND VQX_NAMED_RESOURCES "${CMAKE_CURRENT_LIST_DIR}/russianCaptions.txt")
