#pragma once

#include "model/params/Parameter.h"

#include <memory>
#include <vector>

// Owning list of parameters with a fixed number of slots, addressed by index.
// A bad index (or an empty slot) yields the shared fallback "invalid".
class ParamList
{
public:
    explicit ParamList (std::int32_t count);
    virtual ~ParamList();

    ParamList (const ParamList&) = delete;
    ParamList& operator= (const ParamList&) = delete;

    // For 0 <= index < count the list takes ownership and deletes the parameter
    // that was there; for any other index nothing happens and the caller keeps it.
    virtual void setParameter (std::int32_t index, Parameter* parameter);

    Parameter& getParameter (int index) const;
    Parameter& operator[] (int index) const { return getParameter (index); }
    std::int32_t getCount() const { return count; }

    // Set once every slot holds a parameter (the table builder marks it).
    bool isComplete() const { return complete; }
    void markComplete() { complete = true; }

    // Index of the parameter with this key (compared exactly), -1 when none.
    int indexOfKey (const juce::String& key) const;

    // Writes every saved parameter's value text into the children of parent,
    // reusing the first child whose tag equals the key ignoring case.
    void writeToXml (juce::XmlElement& parent) const;

    // Reads the values from the children of a "VarneskLabs" root; unknown or
    // unreadable texts leave a value as it is.
    void readFromXml (const juce::XmlElement& root);

    // Writes the list into getLocalDataPath (fileName); true when written.
    bool saveToFile (const juce::String& fileName) const;

    // Reads the list from that file, or creates it when it is missing. A damaged
    // file or a foreign root changes nothing and is not rewritten.
    void loadFromFile (const juce::String& fileName);

    static constexpr const char* rootTag = "VarneskLabs";

private:
    std::vector<std::unique_ptr<Parameter>> parameters;
    std::int32_t count;
    bool complete = false;

    JUCE_LEAK_DETECTOR (ParamList)
};
