# The include graph against the README's Layout map: the script host includes
# no binding module, and a module includes another only where the map says.
add_test(NAME layout/includes COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check-layout.py ${CMAKE_SOURCE_DIR})
set_tests_properties(layout/includes PROPERTIES TIMEOUT 60)
