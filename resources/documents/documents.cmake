# XML documents embedded as they stand. The built-in preset list is the model's
# only copy of those bytes. The page table names the plug-in by the codes the
# build gives it; it has one variant, whose product code is its plug-in code.
list(APPEND VQX_NAMED_RESOURCES "${CMAKE_CURRENT_LIST_DIR}/presets.xml")
configure_file("${CMAKE_CURRENT_LIST_DIR}/pageTables.xml.in" "${CMAKE_CURRENT_BINARY_DIR}/documents/pageTables.xml" @ONLY)
list(APPEND VQX_NAMED_RESOURCES "${CMAKE_CURRENT_BINARY_DIR}/documents/pageTables.xml")
