target_link_libraries(motool PRIVATE mo_imaging mo_ui)
