// What the export grammar calls: the statement intake and the run step.
// Every text arrives with a line feed after it, as the grammar's cells hold it.
#pragma once

extern "C" {
void newSt(const char *statement, const char *className, const char *objectId);
void newStL(const char *statement, const char *relation, const char *firstClass, const char *firstId,
            const char *secondClass, const char *secondId);
int newAttr(const char *statement, const char *name, const char *value, const char *otherClass,
            const char *relationStatement);
void statement_complete(void);
int process(void);
}
