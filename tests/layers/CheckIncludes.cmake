# Checks every #include of the program's sources against the layers:
#   platform <- common, schema <- areas <- mainwindow <- apps
# (a folder may include its own layer and those to its left), areas never include one another,
# inside an area the subject folders never include one another but the area's floor (below),
# common/ never reaches the forms layer (platform/ui/Form.h), and no window file reaches platform/db:
# a window reads and writes through the Lit/Calcule/Enregistre functions beside it. A window file declares a window class (one that derives from a window) or
# defines its members. The appointment book's dialogs never reach its main window: no file of
# appointments/ but FrmEntree's own includes appointments/FrmEntree.h (a dialog gets the appointment
# in hand, the configuration and the hand-over as arguments and hands back a result; the program's
# start-up, in apps/, opens the window).
#
# An area's files lie in its own folder or in its subject folders (area/<subject>/..., a folder below a
# subject being part of it). The subject folder named socle/ (FLOOR_FOLDER) is the area's floor: the
# rules its subjects share. Any folder of the area may include the floor; a subject folder includes
# its own files and the floor, never a sibling subject; the floor includes none of its area's other
# files (neither a subject nor the area's own folder), so nothing runs back up from it. The check
# prints the house it found: for each area with subject folders, which folders include which.
#
# Besides the includes, these uses are refused in the code itself:
# - an area (or common/) reaching a control of the main window through FenetrePrincipale, or by its name
#   (control("txtSolde")), or asking the main window for its window: the areas read the session
#   (common/programme/Session.h) and call the main window's named operations;
# - an area writing the session (sessionModifiable): only the main window sets it;
# - a file of appointments/ other than FrmEntree's own naming FrmEntree: the dialogs get what they need
#   as arguments and hand back a result;
# - a read of the hidden patient-number box anywhere (it mirrors the session, which is read instead), or
#   a write of it but by the mirror of the session;
# - a patient number read from a text outside common::LitNumeroPatient: a number conversion (tryLong,
#   toLongLong, toInt...) on a line that names a patient number (Cptid, NumPatient, patient...), unless
#   it converts a value just read from a row (field(...).toLong(): a number as stored).
#
#   cmake -DROOT=<source folder> -P CheckIncludes.cmake
# Prints each refused include as "file:line: reason" and fails when there is one; otherwise prints the
# house drawn from the includes.
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(AREAS patient acts chart quotes claims prescriptions documents imaging ortho followup settings appointments contacts)
# The name of an area's floor folder.
set(FLOOR_FOLDER "socle")
# Window files that still open databases themselves, each with the reason it is allowed for now
# (none: every window reaches its data through the data functions beside it).
set(WINDOW_DB_ALLOWED "")
# The appointment book's main window and the files that may include its header.
set(BOOK_WINDOW_HEADER "appointments/FrmEntree.h")
set(BOOK_WINDOW_FILES "appointments/FrmEntree.h" "appointments/FrmEntree.cpp" "appointments/FrmEntreeGrille.cpp"
    "appointments/FrmEntreeDialogues.cpp" "appointments/FrmEntreeImpression.cpp")
# The files that may name it: its own, and the book's state, which holds the open window by a pointer
# of an incomplete type (only FrmEntree's own files can reach its members).
set(BOOK_WINDOW_NAMERS ${BOOK_WINDOW_FILES} "appointments/Etat.h")
# The main window's controls, as the rest of the program once reached them through FenetrePrincipale.
set(MAIN_WINDOW_CONTROLS
    NumPatientEnCours PratEnCours txtNomPatient txtPrenomPatient txtAgePatient Anniv lblPatient
    lblPraticienEnCours LabelPatientDuPraticien LabelPatientCMU DateDuJour Heuredujour Antecedants HistoCiAm
    akLED1 akLED2 PictureAlarme PictureCamera HistoGrid txtSolde txtTotActes txtTotReglements Tsoins Tprotheses
    Todf Tautres cmdActesEncours txtNumDent txtDateDebutHono txtDateFinHono txtHonoraire menuHistoComplet
    MClotur menuOrtho menuDerniereSauvegarde Text1 Text3)
list(JOIN MAIN_WINDOW_CONTROLS "|" controls_alt)
set(CONTROL_USE "FenetrePrincipale\\)?(->|\\.)(${controls_alt})([^A-Za-z0-9_]|$)")
# The same control reached by its name, or the main window's own window asked for.
set(CONTROL_BY_NAME "control[ \t]*\\([^)]*\"(${controls_alt})\"|FenetrePrincipale\\)?(->|\\.)fenetre[ \t]*\\(")
# A number conversion on a line that names a patient number, and the conversion of a value read from a row.
set(NUMBER_CONVERSION "(tryLong|toLongLong|toLong|toInt|toUInt|toULongLong|tryDouble|toDouble)[ \t]*\\(")
set(PATIENT_NUMBER_NAME "(Cptid|cptid|[Nn]um_?[Pp]at|[Pp]atient([^s]|s[A-Za-z0-9_]|$))")
set(ROW_VALUE_CONVERSION "(field|value|scalar)[ \t]*\\([^;]*\\)[ \t]*\\.[ \t]*(tryLong|toLong|toInt|tryDouble|toDouble)")
# The one reading of a patient number typed or stored as text.
set(PATIENT_NUMBER_PARSERS "common/programme/Session.cpp")
# The files that may write the session: the session itself, the reset of the program's state and the
# stand-in defaults of the main window's door (the main window itself is in mainwindow/).
set(SESSION_WRITERS "common/programme/Session.h" "common/programme/Session.cpp" "common/programme/EtatProgramme.cpp" "common/programme/FenetrePrincipale.h")
# The one writer of the hidden patient-number box: the mirror of the session (nobody reads it).
set(PATIENT_BOX_WRITERS "mainwindow/ControlesHisto.cpp")

function(layer_of path out_layer out_top)
  string(REGEX MATCH "^[^/]+" top "${path}")
  set(layer -1)
  if(top STREQUAL "platform")
    set(layer 0)
  elseif(top STREQUAL "common" OR top STREQUAL "schema")
    set(layer 1)
  elseif(top IN_LIST AREAS)
    set(layer 2)
  elseif(top STREQUAL "mainwindow")
    set(layer 3)
  elseif(top STREQUAL "apps")
    set(layer 4)
  endif()
  set(${out_layer} ${layer} PARENT_SCOPE)
  set(${out_top} "${top}" PARENT_SCOPE)
endfunction()

# The subject folder of a file of an area ("." for the area's own folder).
function(subject_of path out_subject)
  if(path MATCHES "^[^/]+/([^/]+)/")
    set(${out_subject} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out_subject} "." PARENT_SCOPE)
  endif()
endfunction()

set(globs "")
foreach(dir platform common schema mainwindow apps ${AREAS})
  list(APPEND globs "${ROOT}/${dir}/*.h" "${ROOT}/${dir}/*.cpp")
endforeach()
file(GLOB_RECURSE files RELATIVE "${ROOT}" ${globs})
list(SORT files)

# The window classes: those deriving from platform::ui::Form, then those deriving from them.
set(windows "")
set(window_headers "")
foreach(pass 1 2 3)
  foreach(f IN LISTS files)
    if(NOT f MATCHES "\\.h$")
      continue()
    endif()
    file(STRINGS "${ROOT}/${f}" decls REGEX "^class [A-Za-z0-9_]+ *(final)? *: *public ")
    foreach(d IN LISTS decls)
      string(REGEX MATCH "^class ([A-Za-z0-9_]+) *(final)? *: *(.*)$" _ "${d}")
      set(name "${CMAKE_MATCH_1}")
      set(bases "${CMAKE_MATCH_3}")
      set(is_window FALSE)
      if(bases MATCHES "public +(platform::ui::)?Form[ ,{]|public +(platform::ui::)?Form$")
        set(is_window TRUE)
      endif()
      foreach(w IN LISTS windows)
        if(bases MATCHES "public +${w}[ ,{]|public +${w}$")
          set(is_window TRUE)
        endif()
      endforeach()
      if(is_window AND NOT name IN_LIST windows)
        list(APPEND windows "${name}")
        list(APPEND window_headers "${f}")
      endif()
    endforeach()
  endforeach()
endforeach()

set(refused 0)
# The house: "area|from subject|to subject" for each include between two folders of one area.
set(house_edges "")
foreach(f IN LISTS files)
  layer_of("${f}" from_layer from_top)
  subject_of("${f}" from_subject)
  # Is it a window file?
  set(window_file FALSE)
  if(f IN_LIST window_headers)
    set(window_file TRUE)
  elseif(f MATCHES "\\.cpp$" AND NOT from_top STREQUAL "platform")
    file(STRINGS "${ROOT}/${f}" defs REGEX "^[A-Za-z].*::")
    foreach(d IN LISTS defs)
      foreach(w IN LISTS windows)
        if(d MATCHES "(^|[^A-Za-z0-9_])${w}::~?[A-Za-z_][A-Za-z0-9_]*\\(")
          set(window_file TRUE)
        endif()
      endforeach()
    endforeach()
  endif()

  # The file's lines as a list: its semicolons and square brackets, which a CMake list would take as its
  # own, are put in the list as stand-ins and given back to each line (so every line is seen whole, and
  # the numbers said are the file's).
  file(READ "${ROOT}/${f}" content)
  string(REPLACE ";" "<sc>" content "${content}")
  string(REPLACE "[" "<lb>" content "${content}")
  string(REPLACE "]" "<rb>" content "${content}")
  string(REPLACE "\n" ";" lines "${content}")
  set(n 0)
  foreach(line IN LISTS lines)
    math(EXPR n "${n} + 1")
    string(REPLACE "<sc>" ";" line "${line}")
    string(REPLACE "<lb>" "[" line "${line}")
    string(REPLACE "<rb>" "]" line "${line}")
    # Uses refused in the code (comments aside).
    string(REGEX REPLACE "//.*$" "" code "${line}")
    set(use "")
    if((from_layer EQUAL 2 OR from_top STREQUAL "common") AND code MATCHES "${CONTROL_USE}")
      set(use "a control of the main window is reached from ${from_top}/ (read the session, call a named operation of FenetrePrincipale)")
    elseif((from_layer EQUAL 2 OR from_top STREQUAL "common") AND code MATCHES "${CONTROL_BY_NAME}")
      set(use "the main window's window or one of its controls is reached by name from ${from_top}/ (read the session, call a named operation of FenetrePrincipale)")
    elseif((from_layer EQUAL 2 OR from_top STREQUAL "common") AND code MATCHES "sessionModifiable[ \t]*\\(" AND NOT f IN_LIST SESSION_WRITERS)
      set(use "${from_top}/ writes the session (only the main window sets it)")
    elseif(from_top STREQUAL "appointments" AND code MATCHES "(^|[^A-Za-z0-9_])FrmEntree([^A-Za-z0-9_.]|$)" AND NOT f IN_LIST BOOK_WINDOW_NAMERS)
      set(use "a file of appointments/ reaches the book's main window FrmEntree (a dialog gets what it needs as arguments and hands back a result)")
    elseif(code MATCHES "NumPatientEnCours->text[ \t]*\\(")
      set(use "the hidden patient-number box is read (it mirrors the session: read common::session())")
    elseif(code MATCHES "NumPatientEnCours->setText[ \t]*\\(" AND NOT f IN_LIST PATIENT_BOX_WRITERS)
      set(use "the hidden patient-number box is written outside the mirror of the session (make a patient current with the main window's PosePatientEnCours)")
    elseif(from_layer GREATER 0 AND NOT f IN_LIST PATIENT_NUMBER_PARSERS AND code MATCHES "${NUMBER_CONVERSION}"
           AND code MATCHES "${PATIENT_NUMBER_NAME}" AND NOT code MATCHES "${ROW_VALUE_CONVERSION}")
      set(use "a patient number is read outside common::LitNumeroPatient (the one reading: digits only, anything else is no patient)")
    endif()
    if(use)
      message("${f}:${n}: ${use}")
      math(EXPR refused "${refused} + 1")
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(inc "${CMAKE_MATCH_1}")
    layer_of("${inc}" to_layer to_top)
    if(to_layer LESS 0 OR from_layer LESS 0)
      continue()
    endif()
    set(reason "")
    set(to_subject ".")
    if(from_layer EQUAL 2 AND from_top STREQUAL to_top)
      subject_of("${inc}" to_subject)
    endif()
    if(to_layer GREATER from_layer)
      set(reason "${from_top}/ may not include ${to_top}/ (a lower layer never includes a higher one)")
    elseif(from_layer EQUAL 2 AND to_layer EQUAL 2 AND NOT from_top STREQUAL to_top)
      set(reason "the area ${from_top}/ may not include the area ${to_top}/ (areas meet through common/)")
    elseif(from_layer EQUAL 2 AND from_top STREQUAL to_top AND from_subject STREQUAL FLOOR_FOLDER
           AND NOT to_subject STREQUAL FLOOR_FOLDER)
      set(reason "the floor ${from_top}/${FLOOR_FOLDER}/ may not include ${inc} (the floor includes nothing of its area above it)")
    elseif(from_layer EQUAL 2 AND from_top STREQUAL to_top AND NOT from_subject STREQUAL "." AND NOT to_subject STREQUAL "."
           AND NOT from_subject STREQUAL to_subject AND NOT to_subject STREQUAL FLOOR_FOLDER)
      set(reason "the subject ${from_top}/${from_subject}/ may not include its sibling ${from_top}/${to_subject}/ (what both need moves down to ${from_top}/${FLOOR_FOLDER}/)")
    elseif(from_top STREQUAL "common" AND inc STREQUAL "platform/ui/Form.h")
      set(reason "common/ may not reach the forms layer (the clock is in platform/core/Clock.h, the hourglass in platform/ui/MousePointer.h, the boxes in platform/ui/Services.h)")
    elseif(window_file AND NOT from_top STREQUAL "platform" AND inc MATCHES "^platform/db/" AND NOT f IN_LIST WINDOW_DB_ALLOWED)
      set(reason "a window file may not include platform/db/ (its data goes through the Lit/Calcule/Enregistre functions beside it)")
    elseif(from_top STREQUAL "appointments" AND inc STREQUAL BOOK_WINDOW_HEADER AND NOT f IN_LIST BOOK_WINDOW_FILES)
      set(reason "only the book's main window includes ${BOOK_WINDOW_HEADER} (a dialog gets the appointment in hand and the configuration as arguments and hands back a result)")
    endif()
    if(reason)
      message("${f}:${n}: #include \"${inc}\": ${reason}")
      math(EXPR refused "${refused} + 1")
    elseif(from_layer EQUAL 2 AND from_top STREQUAL to_top AND NOT from_subject STREQUAL to_subject)
      list(APPEND house_edges "${from_top}|${from_subject}|${to_subject}")
    endif()
  endforeach()
endforeach()

list(LENGTH files nfiles)
if(refused GREATER 0)
  message(FATAL_ERROR "${refused} include(s) or use(s) break the layers (${nfiles} files checked)")
endif()
message("${nfiles} files checked, every include within the layers (windows: ${windows})")

# The house drawn from the includes: for each area with subject folders, each folder and the folders of
# the area it includes, with the number of includes ("." is the area's own folder). The floor comes
# last and includes nothing of its area.
message("The house from the includes (folder -> folders of its area it includes):")
foreach(area IN LISTS AREAS)
  set(subjects "")
  set(own "")
  foreach(f IN LISTS files)
    if(f MATCHES "^${area}/([^/]+)/")
      list(APPEND subjects "${CMAKE_MATCH_1}")
    elseif(f MATCHES "^${area}/")
      set(own ".")
    endif()
  endforeach()
  if(NOT subjects)
    continue()
  endif()
  list(REMOVE_DUPLICATES subjects)
  list(SORT subjects)
  set(order ${own} ${subjects})
  if(FLOOR_FOLDER IN_LIST order)
    list(REMOVE_ITEM order "${FLOOR_FOLDER}")
    list(APPEND order "${FLOOR_FOLDER}")
    message("  ${area}/ (floor: ${FLOOR_FOLDER}/)")
  else()
    message("  ${area}/ (no floor)")
  endif()
  foreach(from IN LISTS order)
    set(targets "")
    foreach(to IN LISTS order)
      set(count 0)
      foreach(e IN LISTS house_edges)
        if(e STREQUAL "${area}|${from}|${to}")
          math(EXPR count "${count} + 1")
        endif()
      endforeach()
      if(count GREATER 0)
        list(APPEND targets "${to} (${count})")
      endif()
    endforeach()
    if(NOT targets)
      set(targets "nothing")
    endif()
    list(JOIN targets ", " targets)
    message("    ${from} -> ${targets}")
  endforeach()
endforeach()
