// SPDX-License-Identifier: GPL-3.0-or-later
// Typical causes of each kind of case, with the potassium each one brings
// and the source that lists it. A cause is given only to a kind whose
// values it explains: a ketoacidosis has a high gap, a diarrhoea a normal
// gap with the chloride up, a vomiting alkalosis the chloride down.
#pragma once

#include "engine/case_bank.h"

namespace tolvane {

struct CaseSource {
    const char* key;
    const char* citation;
};

inline constexpr CaseSource kCaseSources[] = {
    {"Berend 2014",
     "Berend K, de Vries APJ, Gans ROB. Physiological approach to assessment of acid-base "
     "disturbances. N Engl J Med 2014;371:1434-45."},
    {"Kraut 2010",
     "Kraut JA, Madias NE. Metabolic acidosis: pathophysiology, diagnosis and management. Nat "
     "Rev Nephrol 2010;6:274-85."},
    {"Kraut 2007",
     "Kraut JA, Madias NE. Serum anion gap: its uses and limitations in clinical medicine. Clin "
     "J Am Soc Nephrol 2007;2:162-74."},
    {"Galla 2000", "Galla JH. Metabolic alkalosis. J Am Soc Nephrol 2000;11:369-75."},
    {"Epstein 2001", "Epstein SK, Singh N. Respiratory acidosis. Respir Care 2001;46:366-83."},
    {"Foster 2001",
     "Foster GT, Vaziri ND, Sassoon CSH. Respiratory alkalosis. Respir Care 2001;46:384-91."},
    {"Rastegar 2007",
     "Rastegar A. Use of the delta AG / delta HCO3 ratio in the diagnosis of mixed acid-base "
     "disorders. J Am Soc Nephrol 2007;18:2429-31."},
    {"Adrogue 1998",
     "Adrogue HJ, Madias NE. Management of life-threatening acid-base disorders. N Engl J Med "
     "1998;338:26-34 and 107-11."},
    {"Figge 1998",
     "Figge J, Jabor A, Kazda A, Fencl V. Anion gap and hypoalbuminemia. Crit Care Med "
     "1998;26:1807-10."},
};

struct CaseCause {
    CaseKind kind;
    const char* cause;
    const char* line;  // the clinical line of the case
    double minK;       // mmol/L, the potassium the cause brings
    double maxK;
    const char* source;  // a key of kCaseSources
};

inline constexpr CaseCause kCaseCauses[] = {
    {CaseKind::HighGapAcidosis, "diabetic ketoacidosis",
     "Type 1 diabetes; three days of thirst, polyuria and vomiting; deep, sighing breaths.", 4.5,
     6.0, "Kraut 2010"},
    {CaseKind::HighGapAcidosis, "sepsis with lactic acidosis",
     "Fever, hypotension and cold peripheries from a urinary infection; lactate 8 mmol/L.", 3.5,
     5.0, "Kraut 2010"},
    {CaseKind::HighGapAcidosis, "ethylene glycol poisoning",
     "Found confused after drinking antifreeze; a high osmolal gap.", 3.5, 5.0, "Kraut 2007"},
    {CaseKind::HighGapAcidosis, "kidney failure",
     "End-stage kidney disease; two dialysis sessions missed.", 5.0, 6.5, "Kraut 2010"},
    {CaseKind::HiddenHighGapAcidosis, "lactic acidosis in cirrhosis",
     "Liver cirrhosis with ascites; septic shock from peritonitis, lactate 6 mmol/L.", 3.5, 5.0,
     "Figge 1998"},
    {CaseKind::HiddenHighGapAcidosis, "ketoacidosis with nephrotic syndrome",
     "Nephrotic syndrome with heavy proteinuria; new type 1 diabetes with ketones in the urine.",
     4.5, 6.0, "Kraut 2007"},
    {CaseKind::NormalGapAcidosis, "diarrhoea", "Three days of profuse watery diarrhoea.", 2.5, 3.5,
     "Kraut 2010"},
    {CaseKind::NormalGapAcidosis, "saline infusion",
     "Eight litres of 0.9 % saline given during resuscitation after trauma.", 3.5, 4.5,
     "Berend 2014"},
    {CaseKind::NormalGapAcidosis, "distal renal tubular acidosis",
     "Sjogren's syndrome, kidney stones and muscle weakness; urine pH 6.5.", 2.5, 3.4,
     "Kraut 2010"},
    {CaseKind::MetabolicAcidosisRespiratoryAcidosis, "cardiac arrest",
     "Cardiac arrest; ten minutes of resuscitation with bag ventilation.", 4.5, 6.0,
     "Adrogue 1998"},
    {CaseKind::MetabolicAcidosisRespiratoryAcidosis, "septic shock with exhaustion",
     "Severe pneumonia with septic shock; tiring, shallow breaths.", 3.5, 5.0, "Berend 2014"},
    {CaseKind::MetabolicAcidosisRespiratoryAlkalosis, "salicylate poisoning",
     "Took a bottle of aspirin six hours ago; tinnitus and fast, deep breathing.", 3.0, 4.5,
     "Berend 2014"},
    {CaseKind::MetabolicAcidosisRespiratoryAlkalosis, "sepsis",
     "Fever and rigors from a biliary infection; lactate 7 mmol/L, breathing fast.", 3.5, 5.0,
     "Adrogue 1998"},
    {CaseKind::MetabolicAlkalosis, "vomiting",
     "Two weeks of vomiting from a gastric outlet obstruction.", 2.5, 3.5, "Galla 2000"},
    {CaseKind::MetabolicAlkalosis, "loop diuretics",
     "Heart failure treated with high doses of furosemide.", 2.8, 3.6, "Galla 2000"},
    {CaseKind::MetabolicAlkalosis, "nasogastric suction",
     "Nasogastric suction for four days after abdominal surgery.", 2.8, 3.6, "Galla 2000"},
    {CaseKind::MetabolicAlkalosisRespiratoryAcidosis, "vomiting with opioids",
     "Days of vomiting, then drowsy after morphine for the pain.", 2.8, 3.6, "Galla 2000"},
    {CaseKind::MetabolicAlkalosisRespiratoryAcidosis, "diuretics with sedation",
     "Heart failure on furosemide; sleepy after a sedative at night.", 2.8, 3.6, "Berend 2014"},
    {CaseKind::MetabolicAlkalosisRespiratoryAlkalosis, "hyperemesis of pregnancy",
     "Twelve weeks pregnant; vomiting all day for a week.", 2.8, 3.6, "Berend 2014"},
    {CaseKind::MetabolicAlkalosisRespiratoryAlkalosis, "cirrhosis on diuretics",
     "Liver cirrhosis with ascites, on furosemide and spironolactone; breathing fast.", 2.8, 3.6,
     "Galla 2000"},
    {CaseKind::AcuteRespiratoryAcidosis, "opioid overdose",
     "Heroin overdose: pinpoint pupils, six breaths a minute.", 3.8, 5.0, "Epstein 2001"},
    {CaseKind::AcuteRespiratoryAcidosis, "severe asthma",
     "Severe asthma attack for hours, now tiring and quiet on listening.", 3.5, 4.8,
     "Epstein 2001"},
    {CaseKind::AcuteRespiratoryAcidosis, "neuromuscular weakness",
     "Guillain-Barre syndrome with rising weakness; a weak cough.", 3.5, 4.8, "Epstein 2001"},
    {CaseKind::ChronicRespiratoryAcidosis, "COPD",
     "COPD, forty pack-years, stable at home on inhalers.", 3.8, 5.0, "Epstein 2001"},
    {CaseKind::ChronicRespiratoryAcidosis, "obesity hypoventilation",
     "Body mass index 48; sleepy by day, ankle oedema.", 3.8, 5.0, "Epstein 2001"},
    {CaseKind::RespiratoryAcidosisMetabolicAcidosis, "cardiac arrest",
     "Cardiac arrest; ten minutes of resuscitation with bag ventilation.", 4.5, 6.0,
     "Adrogue 1998"},
    {CaseKind::RespiratoryAcidosisMetabolicAcidosis, "asthma with lactic acidosis",
     "Life-threatening asthma on high-dose salbutamol; lactate 6 mmol/L, exhausted.", 3.5, 5.0,
     "Adrogue 1998"},
    {CaseKind::RespiratoryAcidosisMetabolicAlkalosis, "COPD on diuretics",
     "COPD with chronic hypercapnia; furosemide and steroids for a week.", 2.8, 3.6, "Berend 2014"},
    {CaseKind::RespiratoryAcidosisMetabolicAlkalosis, "COPD with vomiting",
     "COPD with chronic hypercapnia; vomiting for three days.", 2.8, 3.6, "Galla 2000"},
    {CaseKind::AcuteRespiratoryAlkalosis, "anxiety",
     "A panic attack: tingling fingers and around the mouth.", 3.4, 4.5, "Foster 2001"},
    {CaseKind::AcuteRespiratoryAlkalosis, "pain", "Severe pain from a fractured ankle.", 3.4, 4.5,
     "Foster 2001"},
    {CaseKind::AcuteRespiratoryAlkalosis, "pulmonary embolism",
     "Sudden breathlessness and chest pain after a long flight.", 3.4, 4.5, "Foster 2001"},
    {CaseKind::ChronicRespiratoryAlkalosis, "altitude",
     "Three weeks at 4,500 m on a mountaineering expedition.", 3.5, 4.5, "Foster 2001"},
    {CaseKind::ChronicRespiratoryAlkalosis, "pregnancy", "Thirty-two weeks pregnant, well.", 3.5,
     4.5, "Foster 2001"},
    {CaseKind::ChronicRespiratoryAlkalosis, "chronic liver disease",
     "Liver cirrhosis, stable; spider naevi and palmar erythema.", 3.5, 4.5, "Foster 2001"},
    {CaseKind::RespiratoryAlkalosisMetabolicAlkalosis, "vomiting with anxiety",
     "Vomiting for a week, now anxious and breathing fast.", 2.8, 3.6, "Berend 2014"},
    {CaseKind::RespiratoryAlkalosisMetabolicAlkalosis, "suction on a ventilator",
     "Ventilated in intensive care with a fast rate; nasogastric suction for days.", 2.8, 3.6,
     "Galla 2000"},
    {CaseKind::HighGapAcidosisMetabolicAlkalosis, "ketoacidosis with vomiting",
     "Type 1 diabetes; a week of vomiting, then deep breathing and confusion.", 3.2, 5.0,
     "Rastegar 2007"},
    {CaseKind::HighGapAcidosisMetabolicAlkalosis, "alcoholic ketoacidosis with vomiting",
     "Heavy drinker; stopped eating after a binge, vomiting for four days.", 3.0, 4.5,
     "Rastegar 2007"},
    {CaseKind::HiddenHighGapAcidosisMetabolicAlkalosis, "alcoholic ketoacidosis, malnourished",
     "Malnourished heavy drinker with cirrhosis; stopped eating, vomiting for four days.", 3.0, 4.5,
     "Figge 1998"},
    {CaseKind::HiddenHighGapAcidosisMetabolicAlkalosis, "uraemia with vomiting",
     "Nephrotic kidney failure; vomiting for a week, missed dialysis.", 4.5, 6.0, "Figge 1998"},
    {CaseKind::HighAndNormalGapAcidosis, "ketoacidosis treated with saline",
     "Diabetic ketoacidosis on the second day of treatment with 0.9 % saline.", 3.5, 5.0,
     "Rastegar 2007"},
    {CaseKind::HighAndNormalGapAcidosis, "diarrhoea with shock",
     "Cholera-like diarrhoea for two days; now in shock, lactate 6 mmol/L.", 2.8, 3.8,
     "Rastegar 2007"},
    {CaseKind::HiddenHighAndNormalGapAcidosis, "diarrhoea with shock, malnourished",
     "Malnourished, with two days of profuse diarrhoea; now in shock, lactate 6 mmol/L.", 2.8, 3.8,
     "Figge 1998"},
};

}  // namespace tolvane
