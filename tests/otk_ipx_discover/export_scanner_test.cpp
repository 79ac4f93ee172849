// Token codes of the export scanner: they appear in syntax error messages,
// so each one is fixed.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "export_reader.h"

namespace {

std::vector<int> tokensOf(const std::string &input) {
  FILE *stream = fmemopen(const_cast<char *>(input.data()), input.size(), "r");
  ipxrestart(stream);
  std::vector<int> tokens;
  for (int token = ipxlex(); token != 0; token = ipxlex()) tokens.push_back(token);
  ipxlex_destroy();
  std::fclose(stream);
  return tokens;
}

struct ScanCase {
  std::string input;
  std::vector<int> tokens;
  std::string shown;  // what the scanner writes to standard output
};

class ScannerTokens : public testing::TestWithParam<ScanCase> {};

TEST_P(ScannerTokens, GivesTheFixedCodes) {
  testing::internal::CaptureStdout();
  const std::vector<int> tokens = tokensOf(GetParam().input);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), GetParam().shown);
  EXPECT_EQ(tokens, GetParam().tokens);
}

const ScanCase kScanCases[] = {
    {"\t", {257}, ""},
    {"\r", {258}, ""},
    {"\n", {260}, ""},
    {"\r\n", {260}, ""},
    {"\r\r\n", {258, 260}, ""},
    {" ", {261}, ""},
    {"~H1~D~L~E~X1~EX", {262, 263, 264, 265, 266, 267}, ""},
    {"stringnumberip-addripx-net-numberipx-addrmac-addrwan-addrother-addrtimestampfilename",
     {268, 269, 270, 271, 272, 273, 274, 275, 276, 277}, ""},
    {"add-objectupdate-objectdelete-objectadd-relupdate-reldelete-rel", {278, 279, 280, 281, 282, 283}, ""},
    {"~Kdata ~Kerror ~Kdatabase reset", {284, 285, 286}, ""},
    {"~~~M0~S1~S0~A0~I~C~T~V", {287, 288, 289, 290, 291, 292, 293, 294, 295}, ""},
    // Digits: three up to 255 are an octet, two a pair, one a digit.
    {"12", {302}, ""},
    {"256", {302, 301}, ""},
    {"1234", {303, 301}, ""},
    {"199", {303}, ""},
    {"09", {302}, ""},
    {"7", {301}, ""},
    // Hexadecimal pairs need a letter A to F.
    {"1A", {300}, ""},
    {"AB", {300}, ""},
    {"ABC", {300, 296}, ""},
    {"A", {296}, ""},
    {"2A5", {300, 301}, ""},
    {"ag", {297, 297}, ""},
    {"nvl_box", {297, 297, 297, 297, 297, 297, 297}, ""},
    // A keyword is found inside a word.
    {"nvl_string", {297, 297, 297, 297, 268}, ""},
    {"my number", {297, 297, 261, 269}, ""},
    // A partial marker falls back to its longest complete token.
    {"~Kdat", {298, 297, 297, 297, 297}, ""},
    {"~Q", {298, 297}, ""},
    {"~", {298}, ""},
    {"!#$%'()*+,/;<>?[\\]^{|}@", std::vector<int>(23, 298), ""},
    {".:-_", {299, 297, 297, 297}, ""},
    // Characters no token takes are shown and dropped; control characters escaped.
    {"a\"b&=`", {297, 297}, "\"&=`"},
    {"x\x01y\x1b[2J\x7f", {297, 297, 298, 301, 297}, "\\001\\033\\177"},
    {"a\x80\xff" "b", {297, 297}, ""},
    // A NUL byte ends the input.
    {std::string("ab\0cd", 5), {297, 297}, ""},
};

INSTANTIATE_TEST_SUITE_P(Tokens, ScannerTokens, testing::ValuesIn(kScanCases));

TEST(Scanner, StartsEachRunAfreshAfterAnUnfinishedOne) {
  tokensOf("~Kdat");
  EXPECT_EQ(tokensOf("12"), std::vector<int>{302});
}

}  // namespace
