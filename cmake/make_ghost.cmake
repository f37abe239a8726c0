# Rides a shipped solution with the headless game and records it as the level's ghost
# (for as long as the solution test rides it: a solution may coast to the line).
#   cmake -DGAME=bikegame -DLEVEL=N -DSOLUTION=tracks/NN.solution -DOUT=ghosts/NN.replay -P make_ghost.cmake
file(STRINGS "${SOLUTION}" input LIMIT_COUNT 1)
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
execute_process(
  COMMAND "${GAME}" --headless --level ${LEVEL} --seconds 65 --input "${input}" --record "${OUT}.new"
  RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_QUIET)
if(NOT result EQUAL 0 OR NOT report MATCHES "\"outcome\": \"win\"")
  file(REMOVE "${OUT}.new")
  message(FATAL_ERROR "the solution ${SOLUTION} does not win level ${LEVEL}: no ghost made")
endif()
file(RENAME "${OUT}.new" "${OUT}")
