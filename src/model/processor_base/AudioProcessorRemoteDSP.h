#pragma once

// Marker base of processors whose values can be read by a remote peer; it has
// no behaviour of its own.
class AudioProcessorRemoteDSP
{
public:
    virtual ~AudioProcessorRemoteDSP() = default;

protected:
    AudioProcessorRemoteDSP() = default;
    AudioProcessorRemoteDSP (const AudioProcessorRemoteDSP&) = default;
    AudioProcessorRemoteDSP& operator= (const AudioProcessorRemoteDSP&) = default;
};
