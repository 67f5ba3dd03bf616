find_package(pugixml REQUIRED)
target_link_libraries(motool PRIVATE mo_model mo_editing mo_serialization mo_foundation pugixml::static)
