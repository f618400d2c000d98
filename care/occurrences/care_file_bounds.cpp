/*
 * Guards the reading of nested groups, so that a length pointing past the enclosing end raises the
 * file error before the group is entered.
 */
#include "care/occurrences/care_file_bounds.h"

#include "platform/base/exception.h"

void RaiseCareFileError() { throw Exception(QStringLiteral("Exception:Error in file")); }

void RequireCareBytes(const TVeltReader &VeltReader, int64_t GroupEnd, int64_t Count)
{
    if (Count < 0 || VeltReader.GetPosition() + Count > GroupEnd)
        RaiseCareFileError();
}

int64_t BeginCareGroup(TVeltReader &VeltReader, int64_t EnclosingEnd)
{
    RequireCareBytes(VeltReader, EnclosingEnd, 4);
    const int32_t length = VeltReader.ReadRecordLength();
    // A negative length raises here too. With 20 bytes left, a length of 20 passes and 21 raises.
    RequireCareBytes(VeltReader, EnclosingEnd, length);
    VeltReader.GroupBegin(length);
    return VeltReader.GetPosition() + length;
}
