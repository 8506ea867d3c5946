# Runs picgen twice into fresh folders and fails on any byte of difference
# between the runs, or between a run and the pictures committed under
# SOURCE/assets: `make assets` must give back exactly what the tree holds,
# the Russian pictures and their English twins alike.
cmake_minimum_required(VERSION 3.22)
file(REMOVE_RECURSE ${WORK})
foreach(run a b)
  file(MAKE_DIRECTORY ${WORK}/${run}/pictures)
  execute_process(COMMAND ${PICGEN} ${WORK}/${run}/pictures RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "picgen run ${run} failed: ${rc}")
  endif()
endforeach()
file(GLOB_RECURSE produced LIST_DIRECTORIES false RELATIVE ${WORK}/a ${WORK}/a/*)
list(LENGTH produced count)
if(count LESS 20)
  message(FATAL_ERROR "picgen wrote only ${count} files")
endif()
# Every picture that carries words has its English twin, under its own name.
foreach(name splash.jpg form7.jpg form9.jpg form10.jpg thumb2.bmp thumb4.bmp thumb5.bmp)
  if(NOT "pictures/en/${name}" IN_LIST produced)
    message(FATAL_ERROR "picgen wrote no English twin of ${name}")
  endif()
endforeach()
foreach(f ${produced})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a/${f} ${WORK}/b/${f}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "picgen is not deterministic: ${f} differs between runs")
  endif()
endforeach()

file(GLOB_RECURSE committed LIST_DIRECTORIES false RELATIVE ${SOURCE}/assets
     ${SOURCE}/assets/pictures/* ${SOURCE}/assets/icons/*)
list(SORT produced)
list(SORT committed)
if(NOT produced STREQUAL committed)
  message(FATAL_ERROR "picgen's files differ from the committed ones:\n  made: ${produced}\n  committed: ${committed}")
endif()
foreach(f ${produced})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/a/${f} ${SOURCE}/assets/${f}
                  RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "assets/${f} is not what picgen makes: run make assets, or find what changed the drawing")
  endif()
endforeach()
message(STATUS "${count} files identical across two runs and to the committed ones")
