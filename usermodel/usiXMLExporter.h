#pragma once

#include <QString>

#include <string>
#include <vector>

#include "ACT_R_Model.h"
#include "AnthropometricModel.h"
#include "DisabilityInfo.h"
#include "HearingModel.h"
#include "ModelParameter.h"
#include "ParameterInfo.h"
#include "UserModel.h"
#include "usermodelkit_global.h"

class TiXmlElement;

// Reads and writes UsiXML user-model documents.
//
// Reading: the default capability values ("./Config/default_Values.ini"),
// generic virtual user models and personas (TinyXML), anthropometric models
// (QXmlStreamReader). Writing: one "uiModel" document (".usi") with the
// complete capability tree, built from exportModel and the anthropometric
// model (QXmlStreamWriter).
//
// All file readers treat their input as untrusted: unreadable paths,
// truncated or hostile XML and malformed numbers give a clean 0 or a
// default value, never a crash.
class USERMODELKIT_EXPORT usiXMLExporter {
public:
    // The three namespace constants of written documents.
    // - kUsiXmlNamespace = "http://www.usixml.org/ns/uiModel": the default
    //   namespace of every element. The user-model vocabulary has no
    //   published namespace that readers of our documents depend on, so the
    //   suite names it under the UsiXML domain; no reader here checks it.
    // - kXmlSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance",
    //   the W3C namespace of xsi:schemaLocation.
    // - kUiModelSchemaLocation = "http://www.usixml.org/ns/uiModel ui_model.xsd":
    //   the namespace/location pair of xsi:schemaLocation. ui_model.xsd ships
    //   in usermodel/schema/, declares kUsiXmlNamespace as its target and
    //   describes exactly the tree that exportData writes.
    static const char* const kUsiXmlNamespace;
    static const char* const kXmlSchemaInstanceNamespace;
    static const char* const kUiModelSchemaLocation;

    // Files read relative to the working directory.
    static const char* const kDefaultValuesPath;   // "./Config/default_Values.ini"
    static const char* const kDisabilitiesInfoPath; // "./Config/disabilities_info.ini"

    usiXMLExporter() = default;

    // Loads the default values into defaultModel. Always 1.
    int initializeExtractor();

    // Reads a generic model or persona into a fresh working model and copies
    // it into importedPersona (target 1) or importedGVUM (any other target).
    // 1 when the file was read and parsed as XML; 0 otherwise, and then no
    // slot changes.
    int loadGVUM(QString path, int target);
    // The same from the file's bytes (the path version reads the file and
    // calls this one).
    int loadGVUMData(QByteArray data, int target);

    // Reads an anthropometric model. 1 when the file was read to its end
    // without an XML error; 0 for an empty or unopenable path or an XML
    // error.
    int loadAnthropometricsModel(QString path);
    int loadAnthropometricsModelData(QByteArray data);
    int isAnthropometricModelLoaded();

    UserModel getImportedGVUM();
    UserModel getImportedPersona();
    UserModel getDefaultModel();
    UserModel getExportModel();

    // currentDisability: name, then "type" and "info" of the disability's
    // section in "./Config/disabilities_info.ini" (default "null").
    void setDisability(std::string name);
    void setDisabilities(std::vector<DisabilityInfo> list);
    void setACTRModel(std::vector<ACT_R_Model> list);
    void setHearingModel(HearingModel model);

    // exportModel = defaults + disabilities + the enabled generated values
    // + the pending ACT-R model. Returns 0.
    int prepareDataForExport(std::vector<PARAMETER_INFO> parameters);
    // exportModel = the imported persona.
    void prepareToExportPersona();

    // Writes the document to path. 1 when the whole document was written and
    // the file closed without error, else 0. The document goes to a
    // temporary file in the target's folder that replaces the target only
    // on success, so an existing file is never left half written.
    int exportData(QString path);
    // Text written as an XML comment before the root element of every later
    // export (a comment, so the document still validates against the
    // schema); empty: none. A "--", which a comment may not hold, is
    // written as "- -".
    void setProvenance(const QString& text) { provenance = text; }

private:
    friend class usiXMLExporterTestAccess;

    int loadDefaultValues();
    XML_PARAMETER parseParameter(TiXmlElement* element);
    void setParameterValue(std::string name, double value, double value2);
    void setFingerValue(int motion, int side, int fingerID, int phalanx, XML_PARAMETER value);
    int getFingerID(std::string name);

    UserModel defaultModel;
    UserModel exportModel;
    UserModel workingModel;
    UserModel importedPersona;
    UserModel importedGVUM;
    DisabilityInfo currentDisability;
    AnthropometricModel anthropometricModel;
    std::vector<ACT_R_Model> pendingActrModel;
    std::vector<DisabilityInfo> extraDisabilities;
    QString provenance;
};
