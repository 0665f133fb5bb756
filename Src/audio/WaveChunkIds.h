#pragma once
// The chunk ids and list types of the WAV measurement file.

#include "audio/RiffFile.h"

namespace AudioFile::chunk_id {

constexpr uint32_t Riff = MakeFourCC('R', 'I', 'F', 'F');
constexpr uint32_t Wave = MakeFourCC('W', 'A', 'V', 'E');
constexpr uint32_t Fmt = MakeFourCC('f', 'm', 't', ' ');
constexpr uint32_t Data = MakeFourCC('d', 'a', 't', 'a');
constexpr uint32_t List = MakeFourCC('L', 'I', 'S', 'T');
constexpr uint32_t Info = MakeFourCC('I', 'N', 'F', 'O');
constexpr uint32_t Brnl = MakeFourCC('B', 'r', 'n', 'l');
constexpr uint32_t VInf = MakeFourCC('v', 'I', 'n', 'f');
constexpr uint32_t CInf = MakeFourCC('c', 'I', 'n', 'f');
constexpr uint32_t ASIf = MakeFourCC('A', 'S', 'I', 'f');
constexpr uint32_t ZoCP = MakeFourCC('Z', 'o', 'C', 'P');
constexpr uint32_t DcaN = MakeFourCC('D', 'c', 'a', 'N');
constexpr uint32_t Id3 = MakeFourCC('i', 'd', '3', ' ');
constexpr uint32_t BkEx = MakeFourCC('b', 'k', 'E', 'x');
constexpr uint32_t Bkdk = MakeFourCC('b', 'k', 'd', 'k');

}  // namespace AudioFile::chunk_id
