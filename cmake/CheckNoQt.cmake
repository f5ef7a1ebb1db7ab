# Fails when a core source includes a Qt header. Run as: cmake -DROOT=src -DSTAMP=... -P
set(bad "")
file(GLOB_RECURSE files
  ${ROOT}/platform/* ${ROOT}/calctext/* ${ROOT}/items/* ${ROOT}/link/*
  ${ROOT}/image/* ${ROOT}/csv/* ${ROOT}/familya/* ${ROOT}/transfer/* ${ROOT}/catalog/*
  ${ROOT}/sim/* ${ROOT}/cli/*)
foreach(f IN LISTS files)
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](Q[A-Za-z]|qt6/|qt5/|Qt[A-Z])")
  if(lines)
    list(APPEND bad "${f}: ${lines}")
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n" msg)
  message(FATAL_ERROR "Qt header included in a core folder:\n${msg}")
endif()
file(WRITE "${STAMP}" "ok\n")
