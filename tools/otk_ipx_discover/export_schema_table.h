// The export schema table `aaa`: which classes, attributes and relations of
// the export the discovery tool takes, and how many attribute slots an
// object of each class uses.
#pragma once

#include <array>
#include <string_view>

struct ExportSchemaParameter {
  int kind;
  const char *value;
};

struct ExportSchemaRow {
  const char *className;
  const char *statement;
  int parameterCount;
  ExportSchemaParameter parameters[5];
  const char *parentClass;
  const char *parentParameter;
  int relationFlag;
  const char *childClass;
  const char *childParameter;
  const char *objectClass;
  const char *objectParameter;
  int maxAttributes;
  const char *attributeName;
  const char *attributeParameter;
};

// A parameter of this kind marks a multi-valued attribute.
inline constexpr int kMultiValuedKind = 3;

inline constexpr int numEntriesInaaa = 257;
extern const std::array<ExportSchemaRow, numEntriesInaaa> aaa;

// The first row for an object statement ("add-object", ...) of a class.
const ExportSchemaRow *findObjectRow(std::string_view statement, std::string_view className);
// The first relation row for the statement, relation and the two classes
// in the order written.
const ExportSchemaRow *findRelationRow(std::string_view statement, std::string_view relation,
                                       std::string_view firstClass, std::string_view secondClass);
// The first attribute row ("attribute") of `name` owned by `className`.
const ExportSchemaRow *findAttributeRow(std::string_view statement, std::string_view name,
                                        std::string_view className);
