# Music files with tags, built byte by byte: for the tests, and for the
# benchmarks, which include this file where the tests are not built.
add_library(drumo_tagged_files STATIC ${CMAKE_CURRENT_LIST_DIR}/tagged_files.cpp)
target_include_directories(drumo_tagged_files PUBLIC ${PROJECT_SOURCE_DIR})
