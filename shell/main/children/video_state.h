#pragma once

#include <cstdint>

// Whether the patient's video camera is active, and whether it records.
enum TVideoState : uint8_t { vsNotActive, vsActiveButNotRecording, vsRecordingVideo };
