# Runs the test runner twice: on a script that uses no physics (its standard
# output must have no line of the physics library's banner), and on one that
# makes a space (the banner is the library's, printed once when the first
# space is made; this run shows that the check would see it).
function(run_script name expect_banner)
  execute_process(COMMAND ${RUNNER} --workdir ${WORK}/${name} ${SCRIPTS}/${name}.js
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}.js failed (${rc}):\n${out}\n${err}")
  endif()
  string(REGEX MATCHALL "[^\n]*Chipmunk[^\n]*" lines "${out}")
  list(LENGTH lines count)
  if(expect_banner AND count EQUAL 0)
    message(FATAL_ERROR "${name}.js: the library's banner was expected and not seen:\n${out}")
  elseif(NOT expect_banner AND NOT count EQUAL 0)
    message(FATAL_ERROR "${name}.js printed the physics library's banner:\n${lines}")
  endif()
endfunction()

run_script(uses_no_physics FALSE)
run_script(makes_a_space TRUE)
