// The schema reader's state between tokens: what the grammar's actions set
// and what the callbacks read back through the dbparse_ accessors.
#pragma once

#include <string_view>

namespace schema {

enum class Capability { description, units, characteristics, map };

// Per input: error count 0, line 1, keywords on.
void reset_reader_state();

void set_parsing(bool parsing);

void count_line();

// Keyword recognition; grammar actions switch it off for the next word.
void set_keywords(bool on);
bool keywords_on();

// The token trace that a DEBUG statement switches on for the whole run.
void set_token_trace(bool on);
bool token_trace();

// The name and enumeration name of the construct being read, each cut to
// its field's width.
void save_name(std::string_view word);
const char *saved_name();
void save_enumeration_name(std::string_view word);
const char *saved_enumeration_name();

void set_capability(Capability capability, std::string_view text);
void set_serial(int serial);
void set_rpcid(int rpcid);
void clear_capabilities();

// The size of the data type read last.
void set_last_size(int size);
int last_size();

// Prints the message and a line feed among the reader's output.
void yyerror(const char *message);

}  // namespace schema
