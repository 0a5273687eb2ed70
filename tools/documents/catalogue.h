#ifndef CATALOGUE_H
#define CATALOGUE_H

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class QQmlEngine;

struct RadiatorType
{
    int index = 0;
    QString caption;
    int h = 0;
    int d = 0;
    int w = 0;
    int s = 0;
    double m0 = 0;
    double m1 = 0;
    double n = 0;
    int qn = 0;
    double price = 0;
    QString sample;
};

struct RadiatorModel
{
    int id = 0;
    QString text;
    QVector<RadiatorType> types;
};

struct Treatment
{
    QString text;
    double price = 0;
};

// The catalogue as the program itself holds it: the script module is loaded by a QML
// engine, so the documents use the very tables and calculation that the program prices with.
class Catalogue : public QObject
{
    Q_OBJECT
public:
    explicit Catalogue(QObject *parent = nullptr);
    ~Catalogue() override;

    // Loads common.js (and what it imports) from the given folder; false with errorString().
    bool load(const QString &scriptFolder);
    QString errorString() const { return m_error; }

    const QVector<RadiatorModel> &models() const { return m_models; }
    const QVector<Treatment> &treatments() const { return m_treatments; }
    const QStringList &standardColours() const { return m_colours; }
    // The model's text of the information panel, or an empty text.
    QString description(int modelId) const { return m_descriptions.value(modelId); }
    double patinaPrice() const { return m_patina; }
    int minSections() const { return m_minSections; }
    int maxSections() const { return m_maxSections; }

    // Heat output in whole watts of a radiator of `sections` sections, by the program's rule.
    int power(const RadiatorModel &model, const RadiatorType &type, int sections, int tempIn,
              int tempOut, int tempAir) const;
    // Net weight text with one decimal, feet sections counted as the program counts them.
    QString netWeight(const RadiatorModel &model, const RadiatorType &type, int sections) const;
    int feetSections(int sections) const;

    // The documents beside the program, as paths below its folder: a picture and a datasheet
    // for every type, a drawing for every model.
    static QString picturePath(const RadiatorType &type);
    static QString datasheetPath(const RadiatorType &type);
    static QString drawingPath(const RadiatorModel &model);
    // Every document of the catalogue, sorted, each once: what the generator writes.
    QStringList documentPaths() const;

private:
    QQmlEngine *m_engine;
    QObject *m_root = nullptr;
    QString m_error;
    QVector<RadiatorModel> m_models;
    QVector<Treatment> m_treatments;
    QStringList m_colours;
    QHash<int, QString> m_descriptions;
    double m_patina = 0;
    int m_minSections = 0;
    int m_maxSections = 0;
};

#endif
