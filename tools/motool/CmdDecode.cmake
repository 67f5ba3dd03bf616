find_package(PNG REQUIRED)
target_link_libraries(motool PRIVATE mo_imaging mo_ui PNG::PNG)
