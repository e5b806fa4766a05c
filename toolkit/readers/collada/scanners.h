// The numbers and names in the text of a Collada element. A scanner takes one value, and the blanks around
// it, off the front of its cursor. None of them fails: what is missing or malformed reads as 0.
#pragma once

#include <string_view>

#include "toolkit/core/math/color.h"
#include "toolkit/core/math/matrix.h"
#include "toolkit/core/memory.h"

namespace zntkit::collada {

std::string_view DaeParseToken(std::string_view& cursor);
// Only digits and minus signs count, so "1.5" is 15 and ".4" is 4. Saturates.
int DaeParseInt(std::string_view& cursor);
// One token, rounded to single precision.
double DaeParseDouble(std::string_view& cursor);
// Three numbers, with w = 0.
KFbxVector4 DaeParsePoint(std::string_view& cursor);
// Sixteen numbers, whose rows become the matrix's columns. The projective part is dropped.
KFbxAffineMatrix DaeParseMatrix(std::string_view& cursor);

// The first three numbers; (1, 1, 1) for an empty text.
KFbxDouble3 DaeParseVector3(std::string_view text);

// These append items until the text ends.

void DaeParseInts(std::string_view text, HookVector<int>& items);
void DaeParseDoubles(std::string_view text, HookVector<double>& items);
// The first two of every `stride` numbers.
void DaeParseVector2s(std::string_view text, HookVector<KFbxVector2>& items, int stride);
void DaeParseVector4s(std::string_view text, HookVector<KFbxVector4>& items);
void DaeParseColors3(std::string_view text, HookVector<KFbxColor>& items);
void DaeParseColors4(std::string_view text, HookVector<KFbxColor>& items);
void DaeParseNames(std::string_view text, HookVector<std::string_view>& items);
void DaeParseMatrices(std::string_view text, HookVector<KFbxAffineMatrix>& items);

}  // namespace zntkit::collada
