// Writes mono or stereo PCM (floats in -1..1, interleaved) as an Ogg Vorbis
// file through libvorbisenc. Quality -0.1 keeps the sample set small.
//
// What it does NOT do: no resampling and no streaming: the whole sound is
// handed over at once.
#pragma once

#include <string>
#include <vector>

bool WriteOgg(const std::string& path, const std::vector<float>& samples, int channels, int rate,
              float quality = 0.0f);
