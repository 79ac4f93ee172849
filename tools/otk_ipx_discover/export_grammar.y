/* Grammar of the export data language that the agent's reply is written in.
 * Its actions hand each statement and typed attribute value to the
 * statement intake, and end every top-level statement and every group with
 * a run step. */
%define api.prefix {ipx}
%define api.value.type {ipx_export::Symbol}
/* Reduce only on a token that may follow, so that a broken line is found
 * before its values reach the actions. */
%define lr.default-reduction consistent

%code requires {
#include "export_text.h"
}

%code {
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "export_actions.h"
#include "export_reader.h"
#include "messages.h"

using namespace ipx_export;

#define YYINITDEPTH 150
#define YYMAXDEPTH 10000000
// Bison's own text for a stack that cannot grow is reported in our words.
#define YY_(Message) reportedText(Message)

namespace {

const char *reportedText(const char *message) {
  return std::strcmp(message, "memory exhausted") == 0 ? ipx::text::kStackOverflow : message;
}

void ipxerror(const char *message);

// The name of the attribute line in hand, with its line feed.
char attributeName[kCellSize + 1];

void keepAttributeName(int cell) { std::strcpy(attributeName, textOf(cell)); }

}  // namespace
}

%token TAB 257 CR 258 NL 260 SP 261
%token FILE_START 262 "~H1" DATE_MARK 263 "~D" LENGTH_MARK 264 "~L" END_MARK 265 "~E"
%token GROUP_START 266 "~X1" GROUP_END 267 "~EX"
%token STRING_TYPE 268 "string" NUMBER_TYPE 269 "number" IP_ADDR_TYPE 270 "ip-addr"
%token IPX_NET_NUMBER_TYPE 271 "ipx-net-number" IPX_ADDR_TYPE 272 "ipx-addr"
%token MAC_ADDR_TYPE 273 "mac-addr" WAN_ADDR_TYPE 274 "wan-addr" OTHER_ADDR_TYPE 275 "other-addr"
%token TIMESTAMP_TYPE 276 "timestamp" FILENAME_TYPE 277 "filename"
%token ADD_OBJECT 278 "add-object" UPDATE_OBJECT 279 "update-object" DELETE_OBJECT 280 "delete-object"
%token ADD_REL 281 "add-rel" UPDATE_REL 282 "update-rel" DELETE_REL 283 "delete-rel"
%token DATA_HEADER 284 "~Kdata " ERROR_HEADER 285 "~Kerror " DATABASE_RESET 286 "~Kdatabase reset"
%token COMMENT_START 287 "~~" MARK_START 288 "~M0" CHANGE_START 289 "~S1" DELETE_START 290 "~S0"
%token ATTRIBUTE_START 291 "~A0" ID_MARK 292 "~I" CLASS_MARK 293 "~C" TYPE_MARK 294 "~T"
%token VALUE_MARK 295 "~V"
%token HEXLETTER 296 LETTER 297 PUNCT 298 DOT 299 HEXPAIR 300 DIGIT 301 DIGIT2 302 OCTET 303

%start export_reply

%%

export_reply: data_reply
  | error_reply
  ;

error_reply: ERROR_HEADER number_text { textReset(); }
  ;

data_reply: reply_header reply_body
  ;

reply_header: DATA_HEADER number_text SP number_text SP timestamp_text NL { textReset(); }
  | DATA_HEADER number_text SP number_text SP timestamp_text SP DATABASE_RESET NL { textReset(); }
  ;

reply_body: %empty
  | reply_body NL
  | reply_body file_block
  | reply_body comment_line
  | reply_body mark_line
  | reply_body statement { process(); }
  | reply_body statement_group { process(); }
  | reply_body error NL { yyerrok; textReset(); }
  ;

file_block: FILE_START name_text DATE_MARK timestamp_text LENGTH_MARK number_text NL { textReset(); }
    byte_lines END_MARK NL
  ;

byte_lines: %empty
  | byte_lines hex_byte NL
  ;

hex_byte: HEXPAIR
  | DIGIT2
  | hex_digit hex_digit
  ;

hex_digit: HEXLETTER
  | DIGIT
  ;

comment_line: COMMENT_START comment_text NL
  ;

comment_text: %empty
  | comment_text LETTER | comment_text HEXLETTER | comment_text DIGIT | comment_text DIGIT2
  | comment_text OCTET | comment_text HEXPAIR | comment_text PUNCT | comment_text DOT
  | comment_text SP | comment_text TAB
  ;

mark_line: MARK_START mark_digits NL
  ;

mark_digits: HEXPAIR HEXPAIR HEXPAIR
  | HEXPAIR DIGIT2 HEXPAIR
  | HEXPAIR HEXPAIR DIGIT2
  | DIGIT2 HEXPAIR DIGIT2
  | DIGIT2 HEXPAIR HEXPAIR
  | HEXPAIR OCTET DIGIT
  | HEXPAIR OCTET HEXLETTER
  | OCTET HEXPAIR DIGIT
  | OCTET HEXPAIR HEXLETTER
  | OCTET DIGIT2 DIGIT
  | OCTET DIGIT2 HEXLETTER
  | OCTET OCTET
  | OCTET DIGIT HEXPAIR
  ;

statement_group: GROUP_START group_body GROUP_END NL
  ;

group_body: %empty
  | group_body NL
  | group_body comment_line
  | group_body statement
  ;

statement: object_statement
  | relation_statement
  | delete_object_statement
  | delete_relation_statement
  ;

object_statement: object_head statement_lines END_MARK NL { statement_complete(); }
  ;

object_head: CHANGE_START object_verb CLASS_MARK name_text ID_MARK name_text NL
    { newSt($2.word, textOf($4.cell), textOf($6.cell)); textReset(); }
  ;

object_verb: ADD_OBJECT { $$.word = "add-object\n"; }
  | UPDATE_OBJECT { $$.word = "update-object\n"; }
  ;

relation_statement: relation_head statement_lines END_MARK NL { statement_complete(); }
  ;

relation_head: CHANGE_START relation_verb relation_sides NL
    { newStL($2.word, textOf($3.cell), textOf($3.cell + 1), textOf($3.cell + 2),
             textOf($3.cell + 3), textOf($3.cell + 4));
      textReset(); }
  ;

relation_verb: ADD_REL { $$.word = "add-rel\n"; }
  | UPDATE_REL { $$.word = "update-rel\n"; }
  ;

/* The five texts of a relation take five cells in a row: the relation,
 * then each side's class and identifier. */
relation_sides: CLASS_MARK name_text CLASS_MARK name_text ID_MARK name_text
    CLASS_MARK name_text ID_MARK name_text { $$ = $2; }
  ;

/* A delete head line without an "~E" line deletes; with one it is taken as
   it stands and calls nothing. */
delete_object_statement: DELETE_START DELETE_OBJECT CLASS_MARK name_text ID_MARK name_text NL
    { newSt("delete-object\n", textOf($4.cell), textOf($6.cell)); statement_complete(); textReset(); }
  | DELETE_START DELETE_OBJECT CLASS_MARK name_text ID_MARK name_text NL END_MARK NL { textReset(); }
  ;

delete_relation_statement: DELETE_START DELETE_REL relation_sides NL
    { newStL("delete-rel\n", textOf($3.cell), textOf($3.cell + 1), textOf($3.cell + 2),
             textOf($3.cell + 3), textOf($3.cell + 4));
      statement_complete();
      textReset(); }
  | DELETE_START DELETE_REL relation_sides NL END_MARK NL { textReset(); }
  ;

statement_lines: %empty
  | statement_lines NL
  | statement_lines attribute_line
  | statement_lines comment_line
  ;

attribute_line: attribute_head typed_values NL
  ;

attribute_head: ATTRIBUTE_START name_text { keepAttributeName($2.cell); textReset(); }
  ;

typed_values: %empty
  | typed_values typed_value { newAttr("attribute\n", attributeName, textOf($2.cell), "", ""); textReset(); }
  ;

typed_value: TYPE_MARK STRING_TYPE VALUE_MARK string_text { $$ = $4; }
  | TYPE_MARK NUMBER_TYPE VALUE_MARK number_text { $$ = $4; }
  | TYPE_MARK IP_ADDR_TYPE VALUE_MARK ip_text { $$ = $4; }
  | TYPE_MARK hex_type VALUE_MARK hex_text { $$ = $4; }
  | TYPE_MARK TIMESTAMP_TYPE VALUE_MARK timestamp_text { $$ = $4; }
  | TYPE_MARK FILENAME_TYPE VALUE_MARK name_text { $$ = $4; }
  ;

hex_type: IPX_NET_NUMBER_TYPE
  | IPX_ADDR_TYPE
  | MAC_ADDR_TYPE
  | WAN_ADDR_TYPE
  | OTHER_ADDR_TYPE
  ;

/* Each text form lists its tokens itself, so that a character costs one
 * reduction: these forms carry almost every byte of a reply. */
name_text: LETTER { $$.cell = textStart($1); }
  | HEXLETTER { $$.cell = textStart($1); }
  | DIGIT { $$.cell = textStart($1); }
  | DIGIT2 { $$.cell = textStart($1); }
  | OCTET { $$.cell = textStart($1); }
  | HEXPAIR { $$.cell = textStart($1); }
  | PUNCT { $$.cell = textStart($1); }
  | DOT { $$.cell = textStart($1); }
  | name_text LETTER { textAppend($1.cell, $2); $$ = $1; }
  | name_text HEXLETTER { textAppend($1.cell, $2); $$ = $1; }
  | name_text DIGIT { textAppend($1.cell, $2); $$ = $1; }
  | name_text DIGIT2 { textAppend($1.cell, $2); $$ = $1; }
  | name_text OCTET { textAppend($1.cell, $2); $$ = $1; }
  | name_text HEXPAIR { textAppend($1.cell, $2); $$ = $1; }
  | name_text PUNCT { textAppend($1.cell, $2); $$ = $1; }
  | name_text DOT { textAppend($1.cell, $2); $$ = $1; }
  ;

string_text: LETTER { $$.cell = textStart($1); }
  | HEXLETTER { $$.cell = textStart($1); }
  | DIGIT { $$.cell = textStart($1); }
  | DIGIT2 { $$.cell = textStart($1); }
  | OCTET { $$.cell = textStart($1); }
  | HEXPAIR { $$.cell = textStart($1); }
  | PUNCT { $$.cell = textStart($1); }
  | DOT { $$.cell = textStart($1); }
  | SP { $$.cell = textStart($1); }
  | TAB { $$.cell = textStart($1); }
  | string_text LETTER { textAppend($1.cell, $2); $$ = $1; }
  | string_text HEXLETTER { textAppend($1.cell, $2); $$ = $1; }
  | string_text DIGIT { textAppend($1.cell, $2); $$ = $1; }
  | string_text DIGIT2 { textAppend($1.cell, $2); $$ = $1; }
  | string_text OCTET { textAppend($1.cell, $2); $$ = $1; }
  | string_text HEXPAIR { textAppend($1.cell, $2); $$ = $1; }
  | string_text PUNCT { textAppend($1.cell, $2); $$ = $1; }
  | string_text DOT { textAppend($1.cell, $2); $$ = $1; }
  | string_text SP { textAppend($1.cell, $2); $$ = $1; }
  | string_text TAB { textAppend($1.cell, $2); $$ = $1; }
  ;

number_text: DIGIT { $$.cell = textStart($1); }
  | DIGIT2 { $$.cell = textStart($1); }
  | OCTET { $$.cell = textStart($1); }
  | number_text DIGIT { textAppend($1.cell, $2); $$ = $1; }
  | number_text DIGIT2 { textAppend($1.cell, $2); $$ = $1; }
  | number_text OCTET { textAppend($1.cell, $2); $$ = $1; }
  ;

hex_text: DIGIT { $$.cell = textStart($1); }
  | HEXLETTER { $$.cell = textStart($1); }
  | DIGIT2 { $$.cell = textStart($1); }
  | HEXPAIR { $$.cell = textStart($1); }
  | OCTET { $$.cell = textStart($1); }
  | hex_text DIGIT { textAppend($1.cell, $2); $$ = $1; }
  | hex_text HEXLETTER { textAppend($1.cell, $2); $$ = $1; }
  | hex_text DIGIT2 { textAppend($1.cell, $2); $$ = $1; }
  | hex_text HEXPAIR { textAppend($1.cell, $2); $$ = $1; }
  | hex_text OCTET { textAppend($1.cell, $2); $$ = $1; }
  ;

octet_text: DIGIT | DIGIT2 | OCTET
  ;

ip_text: octet_text DOT octet_text DOT octet_text DOT octet_text
    { $$.cell = textStart($1);
      for (const Symbol *part : {&$2, &$3, &$4, &$5, &$6, &$7}) textAppend($$.cell, *part); }
  ;

timestamp_text: number_text
  | timestamp_text DOT number_text { textAppend($1.cell, $2); textAppendText($1.cell, $3.cell); $$ = $1; }
  ;

%%

namespace {

void ipxerror(const char *message) { std::fprintf(stderr, ipx::text::kSyntaxErrorFormat, message, ipxchar); }

}  // namespace

int parseExportStream(FILE *stream) {
  ipxrestart(stream);
  const int result = ipxparse();
  ipxlex_destroy();
  textReset();
  return result;
}
