// A list of results to choose from (the hits of Find file and Find text):
// pages of 20 in a menu, with entries to turn the page and to close.
#pragma once

#include <string>
#include <vector>

// The chosen item's index, or -1 when closed.  Starts on the page of start.
int picklist(const std::string &title, const std::vector<std::string> &items, size_t start = 0);
