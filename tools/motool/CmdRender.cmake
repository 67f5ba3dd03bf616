find_package(PNG REQUIRED)
target_link_libraries(motool PRIVATE mo_export mo_playback mo_gl mo_glplatform mo_model mo_editing PNG::PNG)
