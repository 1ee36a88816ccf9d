# The save store's tests look into the database on their own (integrity checks, an independent
# JSON reader), so they link SQLite directly.
foreach(program kinrow_tests_data kinrow_tests_players)
  if(TARGET ${program})
    target_link_libraries(${program} PRIVATE SQLite::SQLite3)
  endif()
endforeach()
