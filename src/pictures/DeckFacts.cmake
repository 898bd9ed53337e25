# wq_deck_facts(GENERATED_DIR): reads Deck.facts (wq_read_facts) into WQ_DECK_<name> in the
# caller's scope, with blanks in the name as underscores, and writes GENERATED_DIR/pictures/DeckFacts.h
# for the programs. Included by the program's build and by the fuzzers' project.
set(WQ_DECK_FACTS_DIR ${CMAKE_CURRENT_LIST_DIR})

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/Facts.cmake)

function(wq_deck_facts generated)
  set(deck_facts ${WQ_DECK_FACTS_DIR}/Deck.facts)
  wq_read_facts(${deck_facts} WQ_DECK)
  foreach(name letters letter_file_ending correct_file incorrect_file feedback_picture_size)
    if(NOT DEFINED WQ_DECK_${name})
      message(FATAL_ERROR "${deck_facts}: no ${name}")
    endif()
  endforeach()
  separate_arguments(size UNIX_COMMAND "${WQ_DECK_feedback_picture_size}")
  list(GET size 0 WQ_DECK_feedback_width)
  list(GET size 1 WQ_DECK_feedback_height)
  configure_file(${WQ_DECK_FACTS_DIR}/DeckFacts.h.in ${generated}/pictures/DeckFacts.h @ONLY)
  foreach(name letters letter_file_ending correct_file incorrect_file feedback_picture_size
               feedback_width feedback_height)
    set(WQ_DECK_${name} "${WQ_DECK_${name}}" PARENT_SCOPE)
  endforeach()
endfunction()
