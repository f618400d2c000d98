#pragma once

// A saved plot file with checksums: file information, then a plot holding a series (patient and
// parameter identity, help lines, a multi-value point group and a point group), a browse item
// and a history entry of the patient.
constexpr const char *kChecksummedPlotFile =
    "01 00 00 00 09 02 00 00 " // fold 1
    "09 00 00 00 2B 00 00 00 01 00 00 00 2A 51 79 76 20 5A 69 76 61 7A 61 7A 61 72 61 76 61 7A 20 53 61 76 65 20 46 69 "
    "6C 65 20 48 65 61 64 65 72 20 32 2E 30 "                      // header "*Qyv Zivazazaravaz Save File Header 2.0"
    "03 00 00 00 37 00 00 00 "                                     // fold 3 file information
    "02 00 00 00 04 00 00 00 01 00 00 00 "                         // 2 file type 1
    "CB 00 00 00 0C 00 00 00 02 00 00 00 4F 00 4C 00 44 00 31 00 " // 203 "OLD1"
    "CC 00 00 00 0E 00 00 00 02 00 00 00 53 00 6D 00 69 00 74 00 68 00 " // 204 "Smith"
    "0B "                                                                // checksum of 3
    "E9 03 00 00 8E 01 00 00 "                                           // fold 1001 plot
    "04 00 00 00 F7 00 00 00 "                                           // fold 4 series
    "10 00 00 00 04 00 00 00 FF 00 00 00 "                               // 16 colour
    "E9 FF FF FF 2A 00 00 00 "                                           // fold -23 patient
    "E5 07 00 00 01 00 00 00 00 "                                        // 2021 False
    "E6 07 00 00 04 00 00 00 00 00 00 00 "                               // 2022 0
    "E7 07 00 00 0C 00 00 00 02 00 00 00 4F 00 4C 00 44 00 31 00 "       // 2023 "OLD1"
    "FA "                                                                // checksum of -23
    "E8 FF FF FF 4B 00 00 00 "                                           // fold -24 parameter
    "E8 07 00 00 06 00 00 00 02 00 00 00 47 00 "                         // 2024 "G"
    "E9 07 00 00 0A 00 00 00 02 00 00 00 47 00 6C 00 75 00 "             // 2025 "Glu"
    "EA 07 00 00 04 00 00 00 02 00 00 00 "                               // 2026 ""
    "EB 07 00 00 04 00 00 00 02 00 00 00 "                               // 2027 ""
    "EC 07 00 00 0A 00 00 00 02 00 00 00 47 00 6C 00 75 00 "             // 2028 "Glu"
    "A8 "                                                                // checksum of -24
    "9F 00 00 00 11 00 00 00 "                                           // fold 159 help lines
    "F8 07 00 00 08 00 00 00 00 00 00 00 00 00 F8 3F "                   // 2040 1.5
    "EE "                                                                // checksum of 159
    "E3 FF FF FF 28 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 00 00 00 00 02 00 00 00 00 00 00 00 00 00 "
    "08 40 00 00 00 00 00 00 10 40 " // group -29 multi-value point 1, 2, #0, [3, 4]
    "16 00 00 00 14 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 01 00 00 00 " // group 22 point 1, 2, #1
    "D9 "                                                                                  // checksum of 4
    "EE FF FF FF 31 00 00 00 "                                                             // fold -18 browse item
    "2C 00 00 00 14 00 00 00 02 00 00 00 54 00 50 00 61 00 74 00 69 00 65 00 6E 00 74 00 " // 44 "TPatient"
    "31 00 00 00 0C 00 00 00 02 00 00 00 4F 00 4C 00 44 00 31 00 "                         // 49 "OLD1"
    "D6 "                                                                                  // checksum of -18
    "E6 FF FF FF 4D 00 00 00 "                                                             // fold -26 history entry
    "F2 07 00 00 08 00 00 00 00 00 00 00 00 00 00 40 "                                     // 2034 2.0
    "E7 07 00 00 0C 00 00 00 02 00 00 00 4F 00 4C 00 44 00 31 00 "                         // 2023 "OLD1"
    "F0 07 00 00 0E 00 00 00 02 00 00 00 53 00 6D 00 69 00 74 00 68 00 "                   // 2032 "Smith"
    "EF 07 00 00 0A 00 00 00 02 00 00 00 45 00 76 00 61 00 "                               // 2031 "Eva"
    "A7 "                                                                                  // checksum of -26
    "27 "                                                                                  // checksum of 1001
    "0B ";                                                                                 // checksum of 1

// The same file after the patient became "NEW-2", "Åsa" "Berg": the identity texts as 8-bit
// strings, every other record as it was, written without checksums.
constexpr const char *kDeidentifiedPlotFile =
    "01 00 00 00 E4 01 00 00 " // fold 1
    "09 00 00 00 2A 00 00 00 01 00 00 00 51 79 76 20 5A 69 76 61 7A 61 7A 61 72 61 76 61 7A 20 53 61 76 65 20 46 69 6C "
    "65 20 48 65 61 64 65 72 20 32 2E 30 "                   // header "Qyv Zivazazaravaz Save File Header 2.0"
    "03 00 00 00 2D 00 00 00 "                               // fold 3 file information
    "02 00 00 00 04 00 00 00 01 00 00 00 "                   // 2 file type 1
    "CB 00 00 00 09 00 00 00 01 00 00 00 4E 45 57 2D 32 "    // 203 "NEW-2", 8-bit
    "CC 00 00 00 08 00 00 00 01 00 00 00 42 65 72 67 "       // 204 "Berg", 8-bit
    "E9 03 00 00 75 01 00 00 "                               // fold 1001 plot
    "04 00 00 00 F0 00 00 00 "                               // fold 4 series
    "10 00 00 00 04 00 00 00 FF 00 00 00 "                   // 16 colour
    "E9 FF FF FF 26 00 00 00 "                               // fold -23 patient
    "E5 07 00 00 01 00 00 00 00 "                            // 2021 False
    "E6 07 00 00 04 00 00 00 00 00 00 00 "                   // 2022 0
    "E7 07 00 00 09 00 00 00 01 00 00 00 4E 45 57 2D 32 "    // 2023 "NEW-2", 8-bit
    "E8 FF FF FF 4A 00 00 00 "                               // fold -24 parameter
    "E8 07 00 00 06 00 00 00 02 00 00 00 47 00 "             // 2024 "G"
    "E9 07 00 00 0A 00 00 00 02 00 00 00 47 00 6C 00 75 00 " // 2025 "Glu"
    "EA 07 00 00 04 00 00 00 02 00 00 00 "                   // 2026 ""
    "EB 07 00 00 04 00 00 00 02 00 00 00 "                   // 2027 ""
    "EC 07 00 00 0A 00 00 00 02 00 00 00 47 00 6C 00 75 00 " // 2028 "Glu"
    "9F 00 00 00 10 00 00 00 "                               // fold 159 help lines
    "F8 07 00 00 08 00 00 00 00 00 00 00 00 00 F8 3F "       // 2040 1.5
    "E3 FF FF FF 28 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 00 00 00 00 02 00 00 00 00 00 00 00 00 00 "
    "08 40 00 00 00 00 00 00 10 40 " // group -29 multi-value point 1, 2, #0, [3, 4]
    "16 00 00 00 14 00 00 00 00 00 00 00 00 00 F0 3F 00 00 00 00 00 00 00 40 01 00 00 00 " // group 22 point 1, 2, #1
    "EE FF FF FF 2D 00 00 00 "                                                             // fold -18 browse item
    "2C 00 00 00 14 00 00 00 02 00 00 00 54 00 50 00 61 00 74 00 69 00 65 00 6E 00 74 00 " // 44 "TPatient"
    "31 00 00 00 09 00 00 00 01 00 00 00 4E 45 57 2D 32 "                                  // 49 "NEW-2", 8-bit
    "E6 FF FF FF 40 00 00 00 "                                                             // fold -26 history entry
    "F2 07 00 00 08 00 00 00 00 00 00 00 00 00 00 40 "                                     // 2034 2.0
    "E7 07 00 00 09 00 00 00 01 00 00 00 4E 45 57 2D 32 "                                  // 2023 "NEW-2", 8-bit
    "F0 07 00 00 08 00 00 00 01 00 00 00 42 65 72 67 "                                     // 2032 "Berg", 8-bit
    "EF 07 00 00 07 00 00 00 01 00 00 00 C5 73 61 ";                                       // 2031 "Åsa", 8-bit

// A monitor recording without checksums: fold 1's length covers the header only, a multi-value
// point group and a patient record were appended after it.
constexpr const char *kRecordingFile =
    "01 00 00 00 32 00 00 00 " // fold 1, header only
    "09 00 00 00 2A 00 00 00 01 00 00 00 51 79 76 20 5A 69 76 61 7A 61 7A 61 72 61 76 61 7A 20 53 61 76 65 20 46 69 6C "
    "65 20 48 65 61 64 65 72 20 32 2E 30 " // header
    "E3 FF FF FF 20 00 00 00 00 00 00 00 00 00 14 40 00 00 00 00 00 00 18 40 03 00 00 00 01 00 00 00 00 00 00 00 00 00 "
    "1C 40 "                                            // group -29: 5, 6, #3, [7]
    "E9 FF FF FF 25 00 00 00 "                          // fold -23
    "E5 07 00 00 01 00 00 00 01 "                       // 2021 True
    "E6 07 00 00 04 00 00 00 04 00 00 00 "              // 2022 4
    "E7 07 00 00 08 00 00 00 02 00 00 00 50 00 39 00 "; // 2023 "P9"

// The recording after the identification became "Ω9", which Windows-1252 cannot hold: fold 1 now
// covers every record.
constexpr const char *kRecordingFileRewritten =
    "01 00 00 00 85 00 00 00 " // fold 1
    "09 00 00 00 2A 00 00 00 01 00 00 00 51 79 76 20 5A 69 76 61 7A 61 7A 61 72 61 76 61 7A 20 53 61 76 65 20 46 69 6C "
    "65 20 48 65 61 64 65 72 20 32 2E 30 " // header
    "E3 FF FF FF 20 00 00 00 00 00 00 00 00 00 14 40 00 00 00 00 00 00 18 40 03 00 00 00 01 00 00 00 00 00 00 00 00 00 "
    "1C 40 "                                      // group -29
    "E9 FF FF FF 23 00 00 00 "                    // fold -23
    "E5 07 00 00 01 00 00 00 01 "                 // 2021 True
    "E6 07 00 00 04 00 00 00 04 00 00 00 "        // 2022 4
    "E7 07 00 00 06 00 00 00 01 00 00 00 3F 39 "; // 2023 "?9", 8-bit
