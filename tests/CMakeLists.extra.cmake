# The save store's tests look into the database on their own (integrity checks, an independent
# JSON reader), and the program's tests make hand-made databases, so they link SQLite directly.
foreach(program kinrow_tests_data kinrow_tests_rules_players kinrow_tests_app)
  if(TARGET ${program})
    target_link_libraries(${program} PRIVATE SQLite::SQLite3)
  endif()
endforeach()

# A libFuzzer target for reading stored texts, for clang builds that ask for it:
#   CXX=clang++ cmake -S . -B build-fuzz -DKINROW_FUZZ=ON && cmake --build build-fuzz --target kinrow_fuzz_load
#   build-fuzz/tests/kinrow_fuzz_load -max_total_time=60
option(KINROW_FUZZ "Build the libFuzzer target for stored texts (clang only)" OFF)
if(KINROW_FUZZ)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    foreach(library kinrow_engine kinrow_data)
      target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
    endforeach()
    add_executable(kinrow_fuzz_load ${CMAKE_CURRENT_SOURCE_DIR}/data/fuzz/LoadFuzzer.cpp)
    target_compile_options(kinrow_fuzz_load PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_options(kinrow_fuzz_load PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(kinrow_fuzz_load PRIVATE kinrow_data)
  else()
    message(STATUS "KINROW_FUZZ needs clang; the fuzz target is not built")
  endif()
endif()
