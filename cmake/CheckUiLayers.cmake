# Fails when a folder of the desktop program includes one it may not: the
# document/view layer sees neither the application nor the windows, and the
# window folders never see the application. Folders that do not exist yet
# pass. Run as: cmake -DROOT=src/ui -DSTAMP=... -P
set(may_not_include_docview app catalog editor image link)
set(may_not_include_catalog app)
set(may_not_include_editor app)
set(may_not_include_image app)
set(may_not_include_link app)

set(bad "")
foreach(folder docview catalog editor image link)
  file(GLOB_RECURSE files ${ROOT}/${folder}/*)
  foreach(f IN LISTS files)
    foreach(other IN LISTS may_not_include_${folder})
      # "ui/app/..." from the source root, or "../app/..." beside the folder.
      file(STRINGS "${f}" lines REGEX
        "^[ \t]*#[ \t]*include[ \t]*[<\"](([^<>\"]*/)?ui/${other}/|(\\./)?\\.\\./${other}/)")
      if(lines)
        list(APPEND bad "${f}: ${lines}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n" msg)
  message(FATAL_ERROR "A ui folder includes one above it:\n${msg}")
endif()
file(WRITE "${STAMP}" "ok\n")
