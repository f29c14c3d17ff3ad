// Passwords kept as salted hashes: what vtx.ini and the applications menus
// store is a short marked text from which the password cannot be read back.
//
// The stored form is 20 characters, so it fits an Apps entry's password
// field as well as a vtx.ini line: "$", 8 characters of salt and 11 of
// Argon2id hash (6 and 8 bytes, URL-safe base64 without padding).  Any
// other non-empty text is a plain password written by an older version or
// by hand; it is still accepted, and whoever saves it stores it hashed.
#pragma once

#include <string>

enum { PASSWORDFORM = 20 };   // characters of the stored form

// The stored form of a typed password; an empty text stays empty (no
// password).  Ends the shell when the hash cannot get its memory.
std::string passwordhash(const std::string &typed);
// True when stored is in the hashed form (not a plain password).
bool ishashedpassword(const std::string &stored);
// True when typed is the password stored: for the hashed form by hashing
// typed with its salt, for a plain one by exact comparison (case counts).
// An empty stored text is no password: only an empty answer matches it.
bool passwordmatches(const std::string &stored, const std::string &typed);
// stored as it is to be written: a plain password becomes its hashed form,
// a hashed one and an empty text stay as they are.
std::string sealedpassword(const std::string &stored);
