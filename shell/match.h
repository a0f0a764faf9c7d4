// Command-word matching with a minimum abbreviation, for the command
// tables and for the words that interrupt a long console job.
#pragma once

// True when the first word of line is a prefix of keyword (or equal to it),
// compared case-sensitively, and at least minimum characters long.
bool MatchCommand(const char* line, const char* keyword, int minimum);
