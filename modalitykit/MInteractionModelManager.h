#pragma once

// The interaction models of all application areas, read from an XML file:
//
//   <InteractionModels>
//     <InteractionModel name="Make_phone_call" applicationArea="1">
//       <Task name="Speak_command" modality="4" interface="speech recognition"
//             description="Say the command word"/>
//       <Transition from="Speak_command" to="Wait_recogniser_response"/>
//     </InteractionModel>
//   </InteractionModels>
//
// Modalities are numbers (MTask::Modality) or their names ("vision"). The
// file is untrusted: a malformed one is refused as a whole with a message
// saying where and why, and the manager is left empty.
#include "MInteractionModel.h"
#include "modalitykit_global.h"

#include <memory>
#include <string>
#include <vector>

class MODALITYKIT_EXPORT MInteractionModelManager {
public:
    // Limits a hostile file cannot exceed.
    static const int kMaxModels = 1000;
    static const int kMaxTasksPerModel = 500;
    static const int kMaxTransitionsPerModel = 5000;

    MInteractionModelManager();
    ~MInteractionModelManager();
    // 1 on success, 0 when the file is missing or malformed (see GetLastError).
    int ParseXmlFile(const std::string& path);
    int ParseXmlString(const std::string& data);
    int ParseXmlBuffer(const char* data, size_t size);
    // Why the last parse failed ("" after a success); names the file when
    // parsed from one.
    const std::string& GetLastError() const { return m_error; }

    int GetNumModels() const { return static_cast<int>(m_models.size()); }
    MInteractionModel* GetModel(int i) const;
    MInteractionModel* FindModel(int applicationArea, const std::string& name) const;

private:
    std::vector<std::unique_ptr<MInteractionModel>> m_models;
    std::string m_error;
};
