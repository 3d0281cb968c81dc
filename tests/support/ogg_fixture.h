// Ogg Vorbis files made inside a test with libvorbisenc, and a reference
// decoder straight over libvorbisfile (independent of the game's decoder).
//
//   std::string ogg = MakeOgg(Tone(22050, 2, 44100, 440, 8000), 2, 44100);
//   fq->AddFile("sound\\beep.ogg", ogg);
//   std::vector<int16_t> pcm = DecodeOgg(ogg);   // what any decoder must give
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// frames of a sine at hz, interleaved over channels (the right channel a
// little quieter so the two differ).
std::vector<std::int16_t> Tone(int frames, int channels, int rate, double hz, double amplitude);
// Interleaved 16-bit samples encoded as one Ogg Vorbis stream.
std::string MakeOgg(const std::vector<std::int16_t>& pcm, int channels, int rate, float quality = 0.3f);
// The whole stream decoded as 16-bit signed interleaved samples.
std::vector<std::int16_t> DecodeOgg(const std::string& ogg);
