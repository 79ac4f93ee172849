// The type-precedence rules: a component takes the type of the first rule
// whose required properties it all has.
#pragma once

struct precedenceRule {
  const char *elementType;
  const char *const *required;
  unsigned requiredCount;
  unsigned router;
};

extern const precedenceRule precedenceRulesTable[];
extern const unsigned kPrecedenceRuleCount;
