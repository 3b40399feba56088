# The shoe commands of punto-dealer: simulate and verify.
punto_library(punto_dealer_shoe_commands
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/SimulateCommand.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VerifyCommand.cpp
  PUBLIC punto_table_cards
  PRIVATE nlohmann_json::nlohmann_json
)
