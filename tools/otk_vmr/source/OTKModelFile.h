// The settings files: the layout library's own content, then the program's
// section (print settings and two program settings).
#pragma once

#include "kw/kwmodelfile.h"

class OTKModelFile : public KWMasterModelFile {
 public:
  explicit OTKModelFile(KWDigraph *graph = nullptr) : KWMasterModelFile(graph) {}
  OTKModelFile(const OTKModelFile &other) : KWMasterModelFile(other) {}
  OTKModelFile &operator=(const OTKModelFile &other) {
    KWMasterModelFile::operator=(other);
    return *this;
  }
  void vCopyConstructor(const KWObject *source) override;
  void memberwiseConstructorShared(const OTKModelFile &) {}

  int writeDerivedSpecificParams() override;
  // 1 when the line's key is the program's; otherwise the library's answer.
  int processDigraphCurrentLine(const char *line) override;
};

OTKModelFile *OTKModelFileCastDown(KWObject *object);
