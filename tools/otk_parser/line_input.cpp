#include "otk_parser/line_input.h"

#include "otk_parser/dbparse.h"
#include "otk_parser/dialect.h"
#include "otk_parser/reader_messages.h"
#include "otk_parser/reader_output.h"
#include "otk_parser/schema_codes.h"

namespace schema {
namespace {

constexpr int kNothingPushed = -2;

// Whether the bytes taken so far leave the input inside a comment or a
// quoted string; follows the scanner's own rules, so that an inserting
// program can tell a bracket of the language from one in a note or a text.
class LexicalContext {
 public:
  bool literal() const { return state_ != State::code; }
  void take(int c) {
    switch (state_) {
      case State::code:
        if (c == '#') state_ = State::comment;
        else if (c == '"') state_ = State::quote;
        break;
      case State::comment:
        if (c == '\n') state_ = State::code;
        break;
      case State::quote:
        // A doubled quote leaves and re-enters at once: still inside.
        if (c == '"') state_ = State::code;
        break;
    }
  }

 private:
  enum class State { code, comment, quote };
  State state_ = State::code;
};

struct LineInput {
  CharacterSource source = nullptr;
  char linebuf[kLineBufferSize];
  int length = 0;    // bytes in linebuf
  int position = 0;  // next byte to hand out
  int pushed = kNothingPushed;
  bool continues_line = false;  // the buffer filled up before a line feed
  bool source_ended = false;
  bool finished = false;  // the end's line feed is printed
  LexicalContext context;
};

LineInput input;
InsertHook insert_hook = nullptr;

// Takes the next line, or as much of it as fits, echoing it as it comes.
// A line longer than the buffer is handed out in pieces, with one prefix.
bool fill_line() {
  if (current_dialect().numbered_lines && !input.continues_line)
    printf_output(OutputKind::line_number, reader_text(kLinePrefix), dbparse_getlineno());
  input.length = input.position = 0;
  int echoed = 0;
  while (!input.source_ended && input.length < kLineBufferSize) {
    int c = input.source();
    if (c < 0) {
      input.source_ended = true;
      break;
    }
    const char *inserted = insert_hook ? insert_hook(c, input.context.literal()) : nullptr;
    if (inserted) {
      write_output(OutputKind::echo, input.linebuf + echoed, static_cast<size_t>(input.length - echoed));
      write_output(OutputKind::inserted, inserted);
      echoed = input.length;
    }
    input.context.take(c);
    input.linebuf[input.length++] = static_cast<char>(c);
    if (c == '\n') break;
  }
  write_output(OutputKind::echo, input.linebuf + echoed, static_cast<size_t>(input.length - echoed));
  input.continues_line = input.length == kLineBufferSize && input.linebuf[input.length - 1] != '\n';
  return input.length > 0;
}

}  // namespace

void set_insert_hook(InsertHook hook) { insert_hook = hook; }

void reset_line_input(CharacterSource source) {
  input.source = source;
  input.length = input.position = 0;
  input.pushed = kNothingPushed;
  input.continues_line = input.source_ended = input.finished = false;
  input.context = LexicalContext();
}

int mygetchar() {
  if (input.pushed != kNothingPushed) {
    int c = input.pushed;
    input.pushed = kNothingPushed;
    return c;
  }
  if (input.position < input.length) return static_cast<unsigned char>(input.linebuf[input.position++]);
  if (input.finished) return -1;
  if (!fill_line()) {
    input.finished = true;
    write_output(OutputKind::end_of_input, "\n", 1);
    return -1;
  }
  return static_cast<unsigned char>(input.linebuf[input.position++]);
}

void myungetchar(int c) { input.pushed = c; }

}  // namespace schema
