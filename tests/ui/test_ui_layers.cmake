# The ui layer check on planted source trees: clean trees pass, each include
# of a folder above fails the check and is named in its message.
# Run as: cmake -DCHECK=cmake/CheckUiLayers.cmake -DWORK=<scratch dir> -P
set(failures "")

# case: name, expected result (ok / bad), the text that must be in the
# message when bad, then file=text pairs planted under <WORK>/<name>/.
function(check_case name expect needle)
  set(root "${WORK}/${name}")
  file(REMOVE_RECURSE "${root}")
  file(MAKE_DIRECTORY "${root}")
  foreach(pair IN LISTS ARGN)
    string(FIND "${pair}" "=" eq)
    string(SUBSTRING "${pair}" 0 ${eq} path)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${pair}" ${start} -1 text)
    string(REPLACE "|" "\n" text "${text}")
    file(WRITE "${root}/${path}" "${text}\n")
  endforeach()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DROOT=${root} -DSTAMP=${root}/ok.stamp -P ${CHECK}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect STREQUAL "ok")
    if(NOT rc EQUAL 0 OR NOT EXISTS "${root}/ok.stamp")
      set(failures "${failures}\n${name}: refused a clean tree: ${err}" PARENT_SCOPE)
    endif()
  else()
    string(FIND "${err}" "${needle}" at)
    if(rc EQUAL 0 OR EXISTS "${root}/ok.stamp" OR at EQUAL -1)
      set(failures "${failures}\n${name}: not refused as expected (rc ${rc}): ${err}" PARENT_SCOPE)
    endif()
  endif()
endfunction()

# No window folder exists yet; the application may include everything below
# it; a commented-out include is no include.
check_case(clean ok ""
  [=[docview/CRkView.cpp=#include "ui/docview/CRkView.h"|#include "items/CTelvaObject.h"|#include <QWidget>|// #include "ui/app/CMainFrame.h"]=]
  [=[app/CMainFrame.cpp=#include "ui/app/CMainFrame.h"|#include "ui/docview/CRkView.h"]=])
# Windows may include the document/view layer, the core and one another.
check_case(windows ok ""
  [=[catalog/CCatalogView.cpp=#include "ui/docview/CRkView.h"|#include "ui/editor/CTextDoc.h"|#include "catalog/CCatalog.h"]=]
  [=[link/CProgressWindow.cpp=#include "ui/docview/CommandIds.h"]=])
check_case(docview_app bad "docview/CRkView.cpp"
  [=[docview/CRkView.cpp=#include "ui/docview/CRkView.h"|#include "ui/app/CMainFrame.h"]=])
check_case(docview_window bad "docview/CRkDocument.h"
  [=[docview/CRkDocument.h=#pragma once|#include "ui/image/CImageDoc.h"]=])
check_case(catalog_app bad "catalog/CCatalogView.cpp"
  [=[catalog/CCatalogView.cpp=#  include <ui/app/CVx380App.h>]=])
check_case(editor_relative bad "editor/CTextView.h"
  [=[editor/CTextView.h=#include "../app/MenuTables.h"]=])
check_case(nested bad "image/print/CImagePrint.cpp"
  [=[image/print/CImagePrint.cpp=#include "ui/app/CVx380App.h"]=])
check_case(link_app bad "link/CPortDialog.cpp"
  [=[link/CPortDialog.cpp=#include "ui/docview/CRkView.h"|#include "ui/app/CMainFrame.h"]=])

if(failures)
  message(FATAL_ERROR "ui layer check:${failures}")
endif()
