# Built-in help texts. The JSON texts are looked up by name; the XML texts are
# read by symbol. Their bytes are used as they stand (UTF-8, LF line ends).
list(APPEND VQX_NAMED_RESOURCES
    "${CMAKE_CURRENT_LIST_DIR}/help.json"
    "${CMAKE_CURRENT_LIST_DIR}/defaultHelp.json"
    "${CMAKE_CURRENT_LIST_DIR}/help.xml"
    "${CMAKE_CURRENT_LIST_DIR}/defaultHelp.xml")
