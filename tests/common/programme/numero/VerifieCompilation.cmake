# The patient-number check, as the compiler reads the code: in Fabrique.cpp every line marked
# "// refused" must be an error, and no other line may be one (the readings' own numbers compile, and
# an error elsewhere, a missing header or a wrong flag, is the check's own fault and fails it). An
# error inside a template the line instantiates (std::optional's value_or given a plain number) is
# the line's: the compiler names it "required from here".
#
#   cmake -DCXX=<compiler> -DFLAGS=<response file> -DFILE=<Fabrique.cpp> [-DQUOI=<what the refused lines make>]
#         [-DREMEDE=<what to do when one compiles>] -P VerifieCompilation.cmake
# The same script checks any such file; QUOI names what its refused lines make and REMEDE what to do
# (a patient number's, when not given).
cmake_minimum_required(VERSION 3.25)
if(NOT QUOI)
  set(QUOI "a patient number or a practitioner code without its reading, or a dropped type")
endif()
foreach(v CXX FLAGS FILE)
  if(NOT ${v})
    message(FATAL_ERROR "${v} is not set")
  endif()
endforeach()

execute_process(COMMAND "${CXX}" -std=c++20 -fPIC -fsyntax-only "@${FLAGS}" "${FILE}"
                RESULT_VARIABLE resultat ERROR_VARIABLE e OUTPUT_VARIABLE o)
string(APPEND e "${o}")
get_filename_component(nom "${FILE}" NAME)
string(REPLACE "." "\\." motif "${nom}")

file(STRINGS "${FILE}" lignes)
set(n 0)
set(marquees "")
set(remede FALSE)
foreach(l IN LISTS lignes)
  math(EXPR n "${n} + 1")
  if(l MATCHES "// refused$")
    list(APPEND marquees ${n})
  endif()
endforeach()
list(LENGTH marquees nb)
if(nb EQUAL 0 OR resultat EQUAL 0)
  message(FATAL_ERROR "${nom} compiles whole: ${QUOI} can be made another way")
endif()

set(fautes "")
foreach(m IN LISTS marquees)
  if(NOT e MATCHES "${motif}:${m}:[0-9]+: error" AND NOT e MATCHES "${motif}:${m}:[0-9]+:   required from here")
    math(EXPR i "${m} - 1")
    list(GET lignes ${i} texte)
    string(APPEND fautes "${nom}:${m}: compiles:${texte}\n")
    set(remede TRUE)
  endif()
endforeach()
string(REGEX MATCHALL "${motif}:[0-9]+:[0-9]+:( error|   required from here)" erreurs "${e}")
foreach(x IN LISTS erreurs)
  string(REGEX REPLACE "^${motif}:([0-9]+):.*" "\\1" ligne "${x}")
  if(NOT ligne IN_LIST marquees)
    string(APPEND fautes "${nom}:${ligne}: an error on a line that must compile:\n${e}\n")
    break()
  endif()
endforeach()
if(NOT erreurs)
  string(APPEND fautes "the compiler did not run on ${nom}:\n${e}\n")
endif()
if(remede AND REMEDE)
  string(APPEND fautes "What to do: ${REMEDE}\n")
elseif(remede)
  string(APPEND fautes
         "What to do: a patient number is made only by common::LitNumeroPatient, at a row's field or a box "
         "(common/programme/Session.h), and converts to nothing by itself (valeur() where it is bound or "
         "compared); whatever names a patient (the money writes, the line structs) takes a NumeroPatient; a "
         "practitioner's code is a common::CodePraticien made by LitCodePraticien. Make the function or member "
         "take that type, or keep its maker private.\n")
endif()
if(fautes)
  message(FATAL_ERROR "${fautes}")
endif()
message(STATUS "${nb} other ways of making ${QUOI} are refused")
