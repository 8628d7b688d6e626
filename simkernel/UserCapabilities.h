#pragma once

// The capabilities the core uses from a UsiXML user-model document (".usi", the
// generator's "uiModel" export): joint ranges in degrees, strength, gait and
// vision values, stature. Values the document leaves unset (-1) are absent.
#include "SimKernelNode.h"

#include "XmlTree.h"

#include <cstdint>
#include <map>
#include <string>

class SIMKERNEL_EXPORT UserCapabilities : public SimKernelNode {
public:
    UserCapabilities();

    // Reads a document from disk / from memory. Returns false (and logs a code)
    // for a missing, oversized or malformed file or one that is not a "uiModel".
    bool LoadFromFile(const std::string& path);
    bool LoadFromString(const std::string& data);
    void Clear();
    // Copies the values (not the node links) of another model.
    void CopyFrom(const UserCapabilities& other);

    // Joint range in degrees by key "<side>.<joint>.<movement>", e.g.
    // "right.shoulder.flexion", "none.neck.flexion", "none.spinalColumn.extension".
    bool GetRange(const std::string& key, double& degrees) const;
    void SetRange(const std::string& key, double degrees);
    const std::map<std::string, double>& GetRanges() const { return m_ranges; }

    // Any other numeric value by key, e.g. "right.upperLimb.shoulderTorque",
    // "gait.velocity", "left.eye.visualAcuity", "left.eye.contrastSensitivity",
    // "left.eye.glareSensitivity", "left.eye.spectralLong" (also Middle, Short),
    // "left.eye.blindSpotCount" (also Area, Size, OpacityMin, OpacityMax) and the
    // audiogram "left.ear.4000" (dB HL at 250, 500, 1000, 2000, 4000, 8000 Hz).
    bool GetValue(const std::string& key, double& value) const;
    const std::map<std::string, double>& GetValues() const { return m_values; }

    double GetStatureM() const { return m_statureM; }   // 0 when not given
    double GetMassKg() const { return m_massKg; }       // 0 when not given
    const std::string& GetFileName() const { return m_fileName; }
    // 64-bit FNV-1a hash of the document's bytes: seeds what is drawn for this
    // user (blind-spot placement), so every run of the same document agrees.
    std::uint64_t GetDocumentSeed() const { return m_documentSeed; }

private:
    void readVision(const XmlTree::Element* vision);
    void readHearing(const XmlTree::Element* hearing);

    std::map<std::string, double> m_ranges;
    std::map<std::string, double> m_values;
    double m_statureM = 0.0;
    double m_massKg = 0.0;
    std::string m_fileName;
    std::uint64_t m_documentSeed = 0;
};
