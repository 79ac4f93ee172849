#include "otk_parser/scanner.h"

#include "otk_parser/dialect.h"
#include "otk_parser/line_input.h"
#include "otk_parser/reader_messages.h"
#include "otk_parser/reader_output.h"
#include "otk_parser/reader_state.h"
#include "otk_parser/reserved_words.h"
#include "otk_parser/schema_codes.h"

namespace schema {
namespace {

// The word being read; characters beyond its width are dropped.
class Word {
 public:
  void clear() { length_ = 0, started_ = false, quoted_ = false; }
  void start() { started_ = true; }
  void add(int c) {
    started_ = true;
    if (length_ < kWordLength) string_[length_++] = static_cast<char>(c);
  }
  void set_quoted() { quoted_ = true; }
  void set_single(int c) {
    string_[0] = static_cast<char>(c);
    string_[1] = '\0';
    length_ = 1;
  }
  bool started() const { return started_; }
  int finish() {
    string_[length_] = '\0';
    if (quoted_ || !keywords_on()) return kTokenWord;
    return reserved_word_token(text());
  }
  std::string_view text() const { return {string_, static_cast<size_t>(length_)}; }
  const char *c_str() { return string_[length_] = '\0', string_; }

 private:
  char string_[kWordLength + 1] = {};
  int length_ = 0;
  bool started_ = false;
  bool quoted_ = false;
};

Word word;

// Everything up to the line feed; the line feed is counted but ends no word.
// False when the input ends first.
bool skip_comment() {
  for (;;) {
    int c = mygetchar();
    if (c < 0) return false;
    if (c == '\n') {
      count_line();
      return true;
    }
  }
}

// Reads a quoted string into the word, up to the quote that ends it.  Two
// quotes in a row stand for one.
void read_quoted() {
  word.start();
  word.set_quoted();
  for (;;) {
    int c = mygetchar();
    if (c < 0) return;
    if (c != '"') {
      word.add(c);
      continue;
    }
    int next = mygetchar();
    if (next != '"') {
      if (next >= 0) myungetchar(next);
      return;
    }
    word.add('"');
  }
}

}  // namespace

std::string_view current_word() { return word.text(); }
const char *current_word_text() { return word.c_str(); }

int yylexreal() {
  const CharClassTable &chartype = *current_dialect().chartype;
  word.clear();
  for (;;) {
    int c = mygetchar();
    if (c < 0) return word.started() ? word.finish() : kTokenEnd;
    switch (chartype[c]) {
      case kClassIgnored:
        break;
      case kClassComment:
        if (!skip_comment()) return word.started() ? word.finish() : kTokenEnd;
        break;
      case kClassBlank:
        if (word.started()) return word.finish();
        break;
      case kClassLineFeed:
        count_line();
        if (word.started()) return word.finish();
        break;
      case kClassSingle:
        if (word.started()) {
          myungetchar(c);
          return word.finish();
        }
        word.set_single(c);
        return c;
      case kClassQuote:
        read_quoted();
        return word.finish();
      case kClassWord:
        word.add(c);
        break;
    }
  }
}

int next_token() {
  int token = yylexreal();
  if (token_trace()) printf_output(OutputKind::message, reader_text(kTokenTrace), word.c_str());
  return token;
}

}  // namespace schema
