// Setting the attributes and the date and time of the tagged files.
#pragma once

#include <cstdint>
#include <string>

// "7-04-93", "07/04/1993", "7.4.93": month, day, year (two digits are
// 1980..2079); false when it is no date DOS can store.
bool parsedate(const std::string &text, int *year, int *month, int *day);
// "14:05", "2:05:30 PM", "14.05.30": false when it is no time.
bool parsetime(const std::string &text, int *hour, int *minute, int *second);

void setattributes(int slot);
void setdatetime(int slot);
