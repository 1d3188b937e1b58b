#pragma once
// Content checks of the string table, for the asset checker and the tests:
// every LocIDs member names a row with a non-empty cell in every language,
// and the languages of each row use the same format placeholders ({0}, ...)
// and substitution markers ([0], ...), each as often.
#include <string>
#include <vector>

#include "localisation/LocManager.h"

namespace localisation {

// One line per problem, naming the line, its ID and the language; empty
// when the table is sound.
std::vector<std::string> CheckStringTable(const std::vector<LocManager::LanguageStrings>& rows);

// The placeholders and markers of a cell, sorted ("[0]", "{0}", ...).
std::vector<std::string> SlotsOf(const std::string& cell);

}  // namespace localisation
