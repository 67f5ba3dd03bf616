find_package(pugixml REQUIRED)
target_link_libraries(motool PRIVATE pugixml::pugixml)
